// EPUB books: the package document's title, author and spine, each spine
// file's text as one chapter. Entries are only looked up inside the archive,
// so odd paths ("../x") can reach nothing outside it.
import JSZip from "jszip";
import { cutToCodePoints } from "../../text/codePoints";
import type { LibraryChapter } from "../../backend/records";
import { chapterDirection } from "../text";
import { languageTag, sameLanguage } from "../reader/bookLanguages";
import { htmlToText, PHRASING_TAGS } from "./htmlText";
import { type ImportedBook, type ReadProgress, titleFromFileName } from "./bookRecord";

const HEADING_LIMIT = 120;

/** A tag's attributes by lower-cased name. */
export function tagAttributes(tag: string): Map<string, string> {
  const attributes = new Map<string, string>();
  for (const match of tag.matchAll(/([A-Za-z_:][-A-Za-z0-9_:.]*)\s*=\s*(?:"([^"]*)"|'([^']*)')/g)) {
    attributes.set((match[1] ?? "").toLowerCase(), match[2] ?? match[3] ?? "");
  }
  return attributes;
}

function tags(xml: string, name: string): Map<string, string>[] {
  return [...xml.matchAll(new RegExp(`<${name}\\b[^>]*>`, "gi"))].map((match) => tagAttributes(match[0]));
}

function elementText(xml: string, pattern: RegExp): string {
  const match = pattern.exec(xml);
  return match ? htmlToText(match[match.length - 1] ?? "").trim() : "";
}

function decoded(path: string): string {
  try {
    return decodeURIComponent(path);
  } catch {
    return path;
  }
}

async function readEntry(zip: JSZip, path: string): Promise<string | null> {
  const plain = decoded(path);
  const lower = plain.toLowerCase();
  const entry =
    zip.file(path) ??
    zip.file(plain) ??
    Object.values(zip.files).find((candidate) => !candidate.dir && candidate.name.toLowerCase() === lower) ??
    null;
  return entry ? entry.async("string") : null;
}

/** A manifest href resolved against the package folder, inside the archive. */
export function resolveInPackage(folder: string, href: string): string {
  const segments: string[] = [];
  for (const segment of `${folder}/${href.split("#")[0] ?? ""}`.split("/")) {
    if (segment === "" || segment === ".") continue;
    if (segment === "..") segments.pop();
    else segments.push(segment);
  }
  return segments.join("/");
}

function packagePath(zip: JSZip, container: string | null): string {
  const rootfile = container ? tags(container, "rootfile")[0]?.get("full-path") : undefined;
  if (rootfile) return rootfile;
  return Object.values(zip.files).find((entry) => !entry.dir && entry.name.toLowerCase().endsWith(".opf"))?.name ?? "";
}

function chapterFiles(zip: JSZip, opf: string, folder: string): string[] {
  const manifest = new Map<string, string>();
  for (const item of tags(opf, "item")) {
    const id = item.get("id");
    const href = item.get("href");
    const type = item.get("media-type");
    if (id !== undefined && href !== undefined && (type === undefined || type.toLowerCase().includes("html"))) {
      manifest.set(id, href);
    }
  }
  const spine = tags(opf, "itemref")
    .map((ref) => manifest.get(ref.get("idref") ?? ""))
    .filter((href): href is string => href !== undefined)
    .map((href) => resolveInPackage(folder, href));
  if (spine.length > 0) return spine;
  return Object.values(zip.files)
    .filter((entry) => !entry.dir && /\.(?:htm|html|xhtml)$/i.test(entry.name))
    .map((entry) => entry.name)
    .sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
}

/**
 * The chapter's headings kept as headings: each becomes a paragraph of one
 * line, "#" marks of its level, a blank and its text, which the reader shows
 * as a heading. Its words stay as they were for the text around them.
 */
function markHeadings(html: string): string {
  return html.replace(/<h([1-6])\b[^>]*>([\s\S]*?)<\/h\1\s*>/gi, (_, level: string, inner: string) => {
    const words = inner
      .replace(PHRASING_TAGS, "")
      .replace(/<[^>]*>/g, " ")
      .replace(/\s+/g, " ")
      .trim();
    return words === "" ? " " : `<p>${"#".repeat(Number(level))} ${words}</p>`;
  });
}

/** A direction declared on a tag: "rtl", "ltr" or none. */
function declaredDirection(tag: string | undefined): "rtl" | "ltr" | undefined {
  const dir = tag ? tagAttributes(tag).get("dir")?.toLowerCase() : undefined;
  return dir === "rtl" || dir === "ltr" ? dir : undefined;
}

/**
 * The text as the chapter's file declares its direction (its body's or its
 * root's `dir`, else the book's page progression): where the first letter
 * would show another direction, the text opens with the Unicode mark of the
 * declared one, which the reader follows.
 */
function withDeclaredDirection(text: string, html: string, bookDirection: "rtl" | "ltr" | undefined): string {
  const declared =
    declaredDirection(/<body\b[^>]*>/i.exec(html)?.[0]) ??
    declaredDirection(/<html\b[^>]*>/i.exec(html)?.[0]) ??
    bookDirection;
  if (declared === undefined || chapterDirection(text) === declared) return text;
  return `${declared === "rtl" ? "\u200f" : "\u200e"}${text}`;
}

/** The language declared on a tag: its `xml:lang`, else its `lang`; null for none. */
function declaredLanguage(tag: string | undefined): string | null {
  const attributes = tagAttributes(tag ?? "");
  return languageTag(attributes.get("xml:lang")) ?? languageTag(attributes.get("lang"));
}

/** The chapter file's language: its body's, else its root's. */
function fileLanguage(html: string): string | null {
  return declaredLanguage(/<body\b[^>]*>/i.exec(html)?.[0]) ?? declaredLanguage(/<html\b[^>]*>/i.exec(html)?.[0]);
}

function chapterHeading(html: string): string {
  const heading =
    elementText(html, /<(h[1-3])\b[^>]*>([\s\S]*?)<\/\1\s*>/i) ||
    elementText(html, /<title\b[^>]*>([\s\S]*?)<\/title\s*>/i);
  return cutToCodePoints((heading.split("\n")[0] ?? "").trim(), HEADING_LIMIT);
}

export async function readEpubBook(
  bytes: ArrayBuffer | Uint8Array,
  fileName: string,
  onChapter?: ReadProgress,
): Promise<ImportedBook> {
  let zip: JSZip;
  try {
    zip = await JSZip.loadAsync(bytes);
  } catch {
    throw new Error(`${fileName} is not a readable EPUB archive.`);
  }
  const read = async (path: string) => {
    try {
      return await readEntry(zip, path);
    } catch {
      throw new Error(`${fileName} is not a readable EPUB archive.`);
    }
  };
  const opfPath = packagePath(zip, await read("META-INF/container.xml"));
  if (opfPath === "") throw new Error(`${fileName} is missing its OPF package, so it is not a valid EPUB.`);
  const opf = await read(opfPath);
  if (opf === null) throw new Error(`${fileName} is missing its package document (${opfPath}).`);
  const title = elementText(opf, /<dc:title\b[^>]*>([\s\S]*?)<\/dc:title\s*>/i);
  const author = elementText(opf, /<dc:creator\b[^>]*>([\s\S]*?)<\/dc:creator\s*>/i);
  const folder = opfPath.includes("/") ? opfPath.slice(0, opfPath.lastIndexOf("/")) : "";

  const progression = tags(opf, "spine")[0]?.get("page-progression-direction")?.toLowerCase();
  const bookDirection = progression === "rtl" || progression === "ltr" ? progression : undefined;

  const language = languageTag(elementText(opf, /<dc:language\b[^>]*>([\s\S]*?)<\/dc:language\s*>/i)) ?? "";
  const chapterLanguages = new Map<number, string>();

  const chapters: LibraryChapter[] = [];
  const files = chapterFiles(zip, opf, folder);
  for (const [index, path] of files.entries()) {
    onChapter?.(index, files.length);
    const html = await read(path);
    if (html === null) continue;
    let text = htmlToText(markHeadings(html));
    if (text === "") continue;
    const heading = chapterHeading(html);
    // The first heading is the chapter's title: it leaves the text, its marks with it.
    const mark = /^#{1,6} /.exec(text)?.[0] ?? "";
    if (heading !== "" && text.startsWith(heading, mark.length))
      text = text.slice(mark.length + heading.length).trimStart();
    const own = fileLanguage(html);
    if (own !== null && !sameLanguage(own, language)) chapterLanguages.set(chapters.length, own);
    chapters.push({
      title: heading || `Chapter ${chapters.length + 1}`,
      content: withDeclaredDirection(text, html, bookDirection),
      order: chapters.length,
    });
  }
  onChapter?.(files.length, files.length);
  if (chapters.length === 0) {
    throw new Error(`${fileName} contains no readable text. It may be a comic or a fixed-layout book.`);
  }
  const book: ImportedBook = {
    title: title || titleFromFileName(fileName),
    author: author || "Unknown author",
    chapters,
  };
  // Only a book that declares a language has them kept.
  if (language !== "" || chapterLanguages.size > 0) book.languages = { language, chapters: chapterLanguages };
  return book;
}
