// The layout's window-wide keyboard shortcuts.
export type Shortcut = "palette" | "sidebar" | "capture" | "escape";

export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
}

export function shortcutFor(press: KeyPress): Shortcut | null {
  const command = press.ctrlKey || press.metaKey;
  if (command && press.shiftKey && (press.key === "n" || press.key === "N")) return "capture";
  if (command && press.key === "k") return "palette";
  if (command && press.key === "\\") return "sidebar";
  if (press.key === "Escape") return "escape";
  return null;
}
