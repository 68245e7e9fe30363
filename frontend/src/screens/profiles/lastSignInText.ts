import { formatLocalDate } from "../../text/localDates";

/** How long ago a profile last signed in, for the profile cards. */
export function lastSignInText(timestamp: string | null | undefined, now: Date = new Date()): string {
  if (!timestamp) return "never signed in";
  const time = Date.parse(timestamp);
  if (Number.isNaN(time)) return "never signed in";
  const elapsed = now.getTime() - time;
  const minutes = Math.floor(elapsed / 60000);
  if (minutes < 1) return "just now";
  if (minutes < 60) return `${minutes} min ago`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours} h ago`;
  const days = Math.floor(hours / 24);
  if (days < 30) return `${days} d ago`;
  return formatLocalDate(time);
}
