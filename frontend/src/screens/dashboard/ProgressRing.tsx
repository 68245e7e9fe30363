// A ring whose filled arc is a share of the circle, with a label in its centre.
const RADIUS = 40;
const CIRCUMFERENCE = 2 * Math.PI * RADIUS;

export function ProgressRing({ share, label }: { share: number; label: string }) {
  const filled = Math.min(Math.max(share, 0), 1) * CIRCUMFERENCE;
  return (
    <div className="relative h-28 w-28">
      <svg viewBox="0 0 100 100" className="h-full w-full -rotate-90" aria-hidden>
        <circle cx="50" cy="50" r={RADIUS} fill="none" strokeWidth="10" className="stroke-white/10" />
        <circle
          cx="50"
          cy="50"
          r={RADIUS}
          fill="none"
          strokeWidth="10"
          strokeLinecap={filled > 0 ? "round" : "butt"}
          stroke="#00d27f"
          strokeDasharray={`${filled} ${CIRCUMFERENCE}`}
          data-testid="ring-arc"
        />
      </svg>
      <span className="absolute inset-0 flex items-center justify-center text-xl font-bold" data-testid="ring-label">
        {label}
      </span>
    </div>
  );
}
