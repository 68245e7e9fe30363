// The labelled fields and small buttons the family-tree screen is made of.
import type { ReactNode } from "react";
import { cn } from "../../text/cn";

// A placeholder is drawn in italics in the muted colour, so an example is never taken for a value.
export const INPUT =
  "w-full rounded-md border border-white/10 bg-white/5 px-2.5 py-1.5 text-sm outline-none placeholder:italic placeholder:text-muted-foreground/70 focus:border-electric-blue/60";

/** A field's placeholder that shows what a value may look like: said to be an example, so it never reads as data. */
export const example = (text: string) => `e.g. ${text}`;
export const BUTTON =
  "inline-flex items-center gap-1.5 rounded-md border border-white/10 px-2.5 py-1.5 text-sm transition hover:border-white/30 hover:bg-white/5 disabled:opacity-40";
export const LINK = "text-left text-electric-blue hover:underline";
export const BOX = "rounded-lg border border-white/10 bg-white/[0.03] p-3";

export function Field({
  label,
  hint,
  className,
  children,
}: {
  label: string;
  hint?: string;
  className?: string;
  children: ReactNode;
}) {
  return (
    <label className={cn("flex min-w-0 flex-col gap-1 text-xs", className)}>
      <span className="font-medium text-muted-foreground">
        {label}
        {hint && <span className="ml-1 font-normal opacity-70">({hint})</span>}
      </span>
      {children}
    </label>
  );
}

export const plural = (count: number, one: string, many: string) => `${count} ${count === 1 ? one : many}`;
