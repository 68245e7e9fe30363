// Reading the addresses that media and attachment blocks hold. Players,
// pictures and links are built from a checked id or address only; nothing a
// block holds is ever inserted as markup.

const YOUTUBE_ID = /^[A-Za-z0-9_-]{11}$/;
const VIMEO_ID = /^\d{1,20}$/;

export const YOUTUBE_PLAYER = "https://www.youtube.com/embed/";
export const VIMEO_PLAYER = "https://player.vimeo.com/video/";

const isWordCharacter = (c: string | undefined) => c !== undefined && /^[A-Za-z0-9_]$/.test(c);

/** Where the last YouTube address marker ends, or -1. */
function lastYoutubeMarkerEnd(text: string): number {
  let best = -1;
  let bestEnd = -1;
  const consider = (start: number, end: number) => {
    if (start > best) {
      best = start;
      bestEnd = end;
    }
  };
  for (const marker of ["youtu.be/", "v/", "embed/", "watch?"]) {
    const at = text.lastIndexOf(marker);
    if (at >= 0) consider(at, at + marker.length);
  }
  // "/u/" followed by one word character and "/".
  for (let at = text.lastIndexOf("/u/"); at >= 0; at = at === 0 ? -1 : text.lastIndexOf("/u/", at - 1)) {
    if (isWordCharacter(text[at + 3]) && text[at + 4] === "/") {
      consider(at, at + 5);
      break;
    }
  }
  return bestEnd;
}

/**
 * The 11-character id of a YouTube address: after the last marker an optional
 * "?", "v" and "=" are skipped and the id runs to the next "#", "&", "?" or the
 * end. Anything that is not 11 letters, digits, "_" or "-" is no id.
 */
export function youtubeVideoId(address: string): string | null {
  let at = lastYoutubeMarkerEnd(address);
  if (at < 0) return null;
  for (const optional of ["?", "v", "="]) {
    if (address[at] === optional) at += 1;
  }
  let end = at;
  while (end < address.length && !"#&?".includes(address[end] as string)) end += 1;
  const id = address.slice(at, end);
  return YOUTUBE_ID.test(id) ? id : null;
}

/** The digits right after the first "vimeo.com/", or none. */
export function vimeoVideoId(address: string): string | null {
  const marker = "vimeo.com/";
  const at = address.indexOf(marker);
  if (at < 0) return null;
  let end = at + marker.length;
  while (end < address.length && (address[end] as string) >= "0" && (address[end] as string) <= "9") end += 1;
  const id = address.slice(at + marker.length, end);
  return VIMEO_ID.test(id) ? id : null;
}

/** Whether the text looks like pasted markup rather than an address. */
export function holdsMarkup(text: string): boolean {
  return text.includes("<") || text.includes(">");
}

/**
 * The address a video block means: for a pasted embed code, the value of its
 * source attribute (read as text, never inserted); else the text itself.
 */
export function videoAddressOf(text: string): string {
  if (!holdsMarkup(text)) return text.trim();
  const lower = text.toLowerCase();
  const at = lower.indexOf("src=");
  if (at < 0) return "";
  const quote = text[at + 4];
  if (quote !== '"' && quote !== "'") return "";
  const end = text.indexOf(quote, at + 5);
  return end < 0 ? "" : text.slice(at + 5, end).trim();
}

/** The player address of a video block's text, built from the id alone; none without an id. */
export function videoPlayerAddress(text: string): string | null {
  const address = videoAddressOf(text);
  const youtube = youtubeVideoId(address);
  if (youtube) return `${YOUTUBE_PLAYER}${youtube}`;
  const vimeo = vimeoVideoId(address);
  if (vimeo) return `${VIMEO_PLAYER}${vimeo}`;
  return null;
}

/** The scheme of an address as the browser would read it ("https:"), or none. */
function schemeOf(address: string): string | null {
  try {
    return new URL(address).protocol;
  } catch {
    return null;
  }
}

/** A picture or sound address the page may load: http or https only. */
export function isWebAddress(address: string): boolean {
  const scheme = schemeOf(address.trim());
  return scheme === "http:" || scheme === "https:";
}

const AUDIO_EXTENSION = /\.(mp3|wav|ogg|flac|m4a)($|\?)/i;

/** The address of an audio block's player, or none when the text is no web audio file address. */
export function audioSourceOf(text: string): string | null {
  const address = text.trim();
  if (address === "" || holdsMarkup(address) || !AUDIO_EXTENSION.test(address)) return null;
  return isWebAddress(address) ? address : null;
}

/** A gallery's pictures: one per non-blank line, trimmed. */
export function galleryAddresses(text: string): string[] {
  return text
    .split(/\r\n|\r|\n/)
    .map((line) => line.trim())
    .filter((line) => line !== "");
}

/** What an attachment card shows: the file name after the last "/" ("File" when empty). */
export function attachmentName(text: string): string {
  const name = text.slice(text.lastIndexOf("/") + 1).trim();
  return name === "" ? "File" : name;
}

/** The address an attachment may open: of the scheme http, https or file only. */
export function attachmentLink(text: string): string | null {
  const address = text.trim();
  const scheme = schemeOf(address);
  return scheme === "http:" || scheme === "https:" || scheme === "file:" ? address : null;
}
