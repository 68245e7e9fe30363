// The trash screen's texts: how long a note has been in the trash, the
// retention window typed for a purge, and the questions and answers of
// emptying and purging.
import { counted } from "../../ui/counted";
import { formatLocalDate } from "../../text/localDates";

const MINUTE_MS = 60_000;

export function trashAgeText(deletedAt: string | null | undefined, now: number): string {
  const time = deletedAt ? Date.parse(deletedAt) : Number.NaN;
  if (!Number.isFinite(time)) return "In the trash";
  // Under a whole minute is "just now"; from there on minutes are rounded.
  if (now - time < MINUTE_MS) return "Deleted just now";
  const minutes = Math.round((now - time) / MINUTE_MS);
  if (minutes < 60) return `Deleted ${minutes} min ago`;
  const hours = Math.round(minutes / 60);
  if (hours < 24) return `Deleted ${hours} h ago`;
  return `Deleted ${formatLocalDate(time)}`;
}

/** The whole days of the retention field, or null when that is not a window of at least one day. */
export function retentionDays(field: string): number | null {
  const days = Math.floor(field.trim() === "" ? 0 : Number(field));
  return Number.isFinite(days) && days >= 1 ? days : null;
}

export function emptyTrashQuestion(count: number): string {
  return `Permanently delete all ${count} ${count === 1 ? "note in the trash?" : "notes in the trash?"}`;
}

export function purgeQuestion(days: number): string {
  return `Permanently delete every note that has been in the trash for ${days}+ days?`;
}

export function purgedMessage(deleted: number, days: number): string {
  return deleted === 0
    ? `No note has been in the trash for ${days}+ days.`
    : `Deleted ${counted(deleted, "note")} that had been in the trash for ${days}+ days.`;
}

export function deleteForeverQuestion(title: string): string {
  return `Delete "${title || "Untitled"}" forever? This cannot be undone.`;
}
