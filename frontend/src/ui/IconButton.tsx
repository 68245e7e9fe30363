// A button that shows only an icon. Its label is its accessible name and,
// unless told otherwise, its tooltip. A look gives one of the usual styles,
// which a class name may extend; without a look the class name gives all.
import type { MouseEvent, ReactNode } from "react";
import { cn } from "../text/cn";

const LOOKS = {
  /** Beside content: muted, lit on hover. */
  plain: "rounded p-1 text-muted-foreground hover:bg-white/10 hover:text-foreground",
  /** Removes something: turns red on hover. */
  danger: "rounded p-1 text-muted-foreground hover:bg-destructive/20 hover:text-destructive",
  /** In a toolbar: a little larger; shown lit while it is pressed. */
  toolbar:
    "rounded-md p-1.5 text-muted-foreground transition hover:bg-white/10 hover:text-foreground disabled:opacity-40",
  /** Filled with the brand gradient; the class name gives its shape and padding. */
  primary: "bg-gradient-primary text-white shadow-glow-blue",
  /** Lit in the accent colour on hover; the class name gives its padding. */
  accent: "rounded-md text-muted-foreground transition hover:bg-electric-blue/10 hover:text-electric-blue",
  /**
   * Takes a row away: shown while the row (a `group`) is hovered or holds the
   * keyboard focus. Only faded out otherwise, so Tab and a screen reader still
   * reach it.
   */
  rowDelete:
    "rounded p-0.5 text-destructive/70 opacity-0 hover:bg-destructive/10 focus:opacity-100 group-hover:opacity-100 group-focus-within:opacity-100",
  /** Over a picture's top right corner, shown while the picture is hovered or the button focused. */
  corner:
    "absolute right-2 top-2 z-10 rounded-full bg-black/70 p-1.5 text-white/80 opacity-0 transition hover:text-white group-hover/media:opacity-100 focus:opacity-100",
} as const;

export interface IconButtonProps {
  label: string;
  /** The tooltip: the label unless given; null for none. */
  title?: string | null;
  /** The icon, marked `aria-hidden`: the label names the button. */
  children: ReactNode;
  look?: keyof typeof LOOKS;
  /** For a button that switches something on and off. */
  pressed?: boolean;
  disabled?: boolean;
  className?: string;
  onClick(event: MouseEvent<HTMLButtonElement>): void;
  onMouseDown?(event: MouseEvent<HTMLButtonElement>): void;
}

export function IconButton({
  label,
  title,
  children,
  look,
  pressed,
  disabled,
  className,
  onClick,
  onMouseDown,
}: IconButtonProps) {
  return (
    <button
      type="button"
      title={title === undefined ? label : (title ?? undefined)}
      aria-label={label}
      aria-pressed={pressed}
      disabled={disabled}
      onClick={onClick}
      onMouseDown={onMouseDown}
      className={cn(look && LOOKS[look], pressed && "bg-electric-blue/15 text-electric-blue", className)}
    >
      {children}
    </button>
  );
}
