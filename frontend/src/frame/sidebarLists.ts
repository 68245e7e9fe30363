// Which sidebar entry is active. What the sidebar lists of the notes is
// worked out once per list with the list's other views (stores/noteListViews.ts).
/** An entry is active on its own path and on every path below it. */
export function isActivePath(pathname: string, path: string): boolean {
  return pathname === path || pathname.startsWith(`${path}/`);
}
