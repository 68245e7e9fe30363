// The family-tree screen's message bar: what it shows, and the step that shows it.

/** A message of the message bar: the outcome of something done, or a warning. */
export interface Notice {
  text: string;
  tone: "success" | "warning";
}

/** A message of the screen, with the tree it speaks of: shown while that tree is open (null: whatever tree is open). */
export interface TreeNotice extends Notice {
  treeId: string | null;
}

/** The notice to show while the tree `openId` is open, if any. */
export function noticeFor(notice: TreeNotice | null, openId: string | null): Notice | null {
  return notice !== null && (notice.treeId === null || notice.treeId === openId) ? notice : null;
}

/** Shows a message in the screen's message bar; a warning unless said otherwise. */
export type Notify = (text: string, tone?: Notice["tone"]) => void;

/**
 * Tells how a file offered for saving went: `saved` once it is saved, else,
 * as a warning, the desktop window's reason why it was not, so an export
 * that made no file is never reported as written.
 */
export async function notifySaved(offered: Promise<string | null>, saved: string, notify: Notify): Promise<void> {
  const failure = await offered;
  if (failure === null) notify(saved, "success");
  else notify(failure);
}
