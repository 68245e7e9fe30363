import type { ReactNode } from "react";
import { ShieldCheck } from "lucide-react";
import { LOGO_ADDRESS } from "../../theme/artwork";
import { cn } from "../../text/cn";
import { Button } from "../Button";

interface AuthFrameProps {
  children: ReactNode;
  size?: "narrow" | "wide";
  eyebrow?: string;
  footer?: ReactNode;
}

/** The full-window frame of the sign-in, password-change and set-up screens. */
export function AuthFrame({ children, size = "narrow", eyebrow, footer }: AuthFrameProps) {
  return (
    <div className="relative flex min-h-screen w-full items-center justify-center overflow-hidden bg-background px-4 py-10">
      <div
        aria-hidden
        className="pointer-events-none absolute -left-32 -top-32 h-96 w-96 rounded-full bg-electric-blue/20 blur-3xl"
      />
      <div
        aria-hidden
        className="pointer-events-none absolute -bottom-40 -right-24 h-[28rem] w-[28rem] rounded-full bg-electric-violet/20 blur-3xl"
      />
      <div
        className={cn("relative z-10 flex w-full flex-col gap-6", size === "wide" ? "max-w-[920px]" : "max-w-[460px]")}
      >
        <div className="flex items-center gap-3">
          <img src={LOGO_ADDRESS} alt="" className="h-12 w-12 rounded-xl shadow-glow-blue" />
          <div>
            <div className="text-xl font-semibold leading-tight">Ostravellium</div>
            <div className="text-xs text-muted-foreground/70">Pro Edition</div>
          </div>
        </div>
        <div className="glass-panel rounded-lg border border-electric-blue/20 p-6 shadow-2xl sm:p-8">
          {eyebrow ? (
            <div className="mb-4 text-xs font-semibold uppercase tracking-[0.2em] text-electric-blue">{eyebrow}</div>
          ) : null}
          {children}
        </div>
        {footer}
        <div className="flex items-center gap-2 text-xs text-muted-foreground/70">
          <ShieldCheck className="h-4 w-4 text-emerald" aria-hidden />
          <span>Profiles and passwords are stored on this computer only.</span>
        </div>
      </div>
    </div>
  );
}

/** The alert box of the sign-in forms and the profile screens. */
export function AuthAlert({ children }: { children: ReactNode }) {
  return (
    <div
      role="alert"
      className="rounded-md border border-destructive/40 bg-destructive/10 px-3 py-2 text-sm text-red-200"
    >
      {children}
    </div>
  );
}

/** The primary button of the sign-in forms. */
export function PrimaryButton({
  children,
  disabled,
  onClick,
  type = "submit",
}: {
  children: ReactNode;
  disabled?: boolean;
  onClick?: () => void;
  type?: "submit" | "button";
}) {
  return (
    <Button
      look="primary"
      type={type}
      disabled={disabled}
      onClick={onClick}
      className="flex w-full items-center justify-center gap-2 px-4 py-2.5 text-base font-medium transition hover:scale-[1.02] disabled:cursor-not-allowed disabled:shadow-none disabled:hover:scale-100"
    >
      {children}
    </Button>
  );
}
