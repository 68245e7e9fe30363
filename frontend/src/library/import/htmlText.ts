// The text of an HTML or XHTML document, for EPUB chapters: scripts, styles
// and navigation dropped, block ends as blank lines, entities decoded.
// Phrasing elements sit inside a line of text ("<em>brace expansion</em>,"),
// so their tags leave nothing behind; every other tag parts words with a space.

const DROPPED_ELEMENTS = ["script", "style", "nav", "svg", "head", "template", "noscript"];
const BLOCK_ENDS =
  /<\/(?:p|div|section|article|main|aside|li|dt|dd|blockquote|pre|h[1-6]|tr|ul|ol|table|figure|figcaption|caption)\s*>/gi;

export const PHRASING_TAGS =
  /<\/?(?:a|abbr|b|bdi|bdo|cite|code|data|dfn|em|i|kbd|mark|q|s|samp|small|span|strong|sub|sup|time|u|var)(?=[\s/>])[^>]*>/gi;

const NAMED_ENTITIES = new Map<string, string>([
  ["amp", "&"],
  ["lt", "<"],
  ["gt", ">"],
  ["quot", '"'],
  ["apos", "'"],
  ["nbsp", " "],
  ["mdash", "—"],
  ["ndash", "–"],
  ["hellip", "…"],
  ["lsquo", "‘"],
  ["rsquo", "’"],
  ["ldquo", "“"],
  ["rdquo", "”"],
  ["times", "×"],
  ["copy", "\u00a9"],
]);

export function decodeEntities(text: string): string {
  return text.replace(/&(#[0-9]+|#[xX][0-9a-fA-F]+|[A-Za-z][A-Za-z0-9]*);/g, (whole, body: string) => {
    if (body.startsWith("#")) {
      const hex = body[1] === "x" || body[1] === "X";
      const code = hex ? parseInt(body.slice(2), 16) : parseInt(body.slice(1), 10);
      return code >= 1 && code <= 0x10ffff ? String.fromCodePoint(code) : whole;
    }
    return NAMED_ENTITIES.get(body.toLowerCase()) ?? whole;
  });
}

export function htmlToText(html: string): string {
  let text = html.replace(/<!--[\s\S]*?-->/g, " ");
  for (const name of DROPPED_ELEMENTS) {
    text = text.replace(new RegExp(`<${name}\\b[^>]*>[\\s\\S]*?</${name}\\s*>`, "gi"), " ");
  }
  text = text
    .replace(/<br\b[^>]*>/gi, "\n")
    .replace(/<hr\b[^>]*>/gi, "\n\n")
    .replace(BLOCK_ENDS, "\n\n")
    .replace(PHRASING_TAGS, "")
    .replace(/<\/?[A-Za-z!?][^>]*>/g, " ");
  return decodeEntities(text)
    .replace(/\u00a0/g, " ")
    .replace(/[ \t\f\v]+/g, " ")
    .replace(/ *\n */g, "\n")
    .replace(/\n{3,}/g, "\n\n")
    .trim();
}
