// Tailwind class sets of the sidebar accents. Written out in full so the
// style sheet generator sees every class.
import type { Accent } from "../stores/features";

export interface AccentClasses {
  /** Hover tint and text colour of an idle row. */
  hover: string;
  /** The active row: stronger tint, accent text. */
  active: string;
  /** The accent as a text colour. */
  text: string;
}

export const accentClasses: Record<Accent, AccentClasses> = {
  "electric-blue": {
    hover: "hover:bg-electric-blue/10 hover:text-electric-blue",
    active: "bg-electric-blue/20 text-electric-blue",
    text: "text-electric-blue",
  },
  "electric-violet": {
    hover: "hover:bg-electric-violet/10 hover:text-electric-violet",
    active: "bg-electric-violet/20 text-electric-violet",
    text: "text-electric-violet",
  },
  emerald: {
    hover: "hover:bg-emerald/10 hover:text-emerald",
    active: "bg-emerald/20 text-emerald",
    text: "text-emerald",
  },
  sun: { hover: "hover:bg-sun/10 hover:text-sun", active: "bg-sun/20 text-sun", text: "text-sun" },
  destructive: {
    hover: "hover:bg-destructive/10 hover:text-destructive",
    active: "bg-destructive/20 text-destructive",
    text: "text-destructive",
  },
  teal: {
    hover: "hover:bg-teal-400/10 hover:text-teal-400",
    active: "bg-teal-400/20 text-teal-400",
    text: "text-teal-400",
  },
  yellow: {
    hover: "hover:bg-yellow-400/10 hover:text-yellow-400",
    active: "bg-yellow-400/20 text-yellow-400",
    text: "text-yellow-400",
  },
  "orange-palette": {
    hover: "hover:bg-orange-500/10 hover:text-orange-500",
    active: "bg-orange-500/20 text-orange-500",
    text: "text-orange-500",
  },
  orange: { hover: "hover:bg-orange/10 hover:text-orange", active: "bg-orange/20 text-orange", text: "text-orange" },
  pink: {
    hover: "hover:bg-pink-400/10 hover:text-pink-400",
    active: "bg-pink-400/20 text-pink-400",
    text: "text-pink-400",
  },
  purple: {
    hover: "hover:bg-purple-400/10 hover:text-purple-400",
    active: "bg-purple-400/20 text-purple-400",
    text: "text-purple-400",
  },
  discord: {
    hover: "hover:bg-discord/10 hover:text-discord-text",
    active: "bg-discord/20 text-discord-text",
    text: "text-discord-text",
  },
};
