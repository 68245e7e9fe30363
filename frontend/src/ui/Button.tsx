// A button with a text label (and perhaps an icon beside it). A look gives one
// of the usual styles and a size its padding; a class name may extend either
// (of two conflicting classes the class name's wins).
import type { ButtonHTMLAttributes } from "react";
import { cn } from "../text/cn";

const LOOKS = {
  /** The one step a form or screen leads to: filled with the brand gradient. */
  primary: "bg-gradient-primary text-white shadow-glow-blue",
  /** A step beside the main one: outlined, lit on hover. */
  plain: "border border-white/10 transition hover:bg-white/10",
  /** Removes or destroys something: outlined in red. */
  danger: "border border-destructive/50 text-red-300 transition hover:bg-destructive/20",
} as const;

const SIZES = {
  /** In a dialog, a toolbar or a row. */
  small: "px-3 py-1.5",
  /** In a screen's header or an empty screen's call to act. */
  large: "px-4 py-2",
} as const;

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  look: keyof typeof LOOKS;
  size?: keyof typeof SIZES;
}

export function Button({ look, size = "small", type = "button", className, ...rest }: ButtonProps) {
  return (
    <button
      type={type}
      {...rest}
      className={cn("rounded-md text-sm disabled:opacity-50", LOOKS[look], SIZES[size], className)}
    />
  );
}
