// How a profile is named where the page shows it: its display name (or its
// user name), and the initials of its badge.
import type { Profile } from "../backend/records";
import { cutToCodePoints } from "../text/codePoints";

export function profileDisplayName(profile: Profile | null): string {
  if (!profile) return "";
  const display = (profile.display_name ?? "").trim();
  return display !== "" ? display : (profile.username ?? "");
}

/** Splits at white space the way String.prototype.trim understands it. */
function words(text: string): string[] {
  return text.split(/\s+/u).filter((word) => word !== "");
}

export function profileInitials(profile: Profile | null): string {
  const parts = words(profileDisplayName(profile));
  if (parts.length === 0) return "?";
  if (parts.length === 1) return cutToCodePoints(parts[0]!, 2).toUpperCase();
  return (cutToCodePoints(parts[0]!, 1) + cutToCodePoints(parts[parts.length - 1]!, 1)).toUpperCase();
}
