// The chart's options in the family-tree header: its layout and how many
// generations it draws.
import { cn } from "../../text/cn";
import { LAYOUTS, type LayoutId } from "./chartLayouts";
import { INPUT } from "./fields";

export interface ChartOptionsProps {
  layout: LayoutId;
  setLayout(layout: LayoutId): void;
  generations: number;
  setGenerations(generations: number): void;
  /** The chart is wide enough for the hint about double-clicking a card. */
  wide: boolean;
}

export function ChartOptions({ layout, setLayout, generations, setGenerations, wide }: ChartOptionsProps) {
  return (
    <div className="mb-1 ml-auto flex flex-wrap items-center gap-1.5">
      <div role="group" aria-label="Chart layout" className="flex rounded-md border border-white/10 p-0.5">
        {LAYOUTS.map((l) => (
          <button
            key={l.id}
            type="button"
            aria-pressed={layout === l.id}
            onClick={() => setLayout(l.id)}
            className={cn(
              "rounded px-2 py-1 text-xs transition",
              layout === l.id
                ? "bg-electric-blue/20 text-electric-blue"
                : "text-muted-foreground hover:text-foreground",
            )}
          >
            {l.label}
          </button>
        ))}
      </div>
      <label className="flex items-center gap-1 text-xs text-muted-foreground">
        Generations
        <select
          value={generations}
          onChange={(event) => setGenerations(Number(event.target.value))}
          className={cn(INPUT, "w-auto py-1 text-xs")}
        >
          {[2, 3, 4, 5, 6, 7, 8].map((n) => (
            <option key={n} value={n}>
              {n}
            </option>
          ))}
        </select>
      </label>
      {wide && <span className="text-xs text-muted-foreground">Double-click a card to start from that person.</span>}
    </div>
  );
}
