// Plain text cut into chapters at the blocks that look like headings; used
// by the text and PDF readers.
import { cutToCodePoints } from "../../text/codePoints";
import type { LibraryChapter } from "../../backend/records";

const CHAPTER_TITLE_LIMIT = 160;
const HEADING_MAX_LENGTH = 80;
const HEADING_MAX_LINES = 2;

// A first line that opens with one of these words is a heading whatever else
// it holds; "chap." needs a word character right after its full stop.
const HEADING_WORDS =
  /^(?:(?:chapter|part|book|section|prologue|epilogue|introduction|preface|foreword|afterword|appendix|interlude|contents)\b|chap\.(?=\w))/i;

function blockLines(block: string): string[] {
  return block
    .split("\n")
    .map((line) => line.trim())
    .filter((line) => line !== "");
}

export function isHeadingBlock(text: string): boolean {
  const block = text.trim();
  if (block === "" || block.length > HEADING_MAX_LENGTH) return false;
  const lines = blockLines(block);
  if (lines.length > HEADING_MAX_LINES) return false;
  if (HEADING_WORDS.test(lines[0] ?? "")) return true;
  if (lines.length === 2 || block.length > 64 || /[.!?,;:]$/.test(block)) return false;
  const words = block.split(/\s+/).filter(Boolean).length;
  return words >= 1 && words <= 8 && block === block.toUpperCase() && /[A-Z]{2}/.test(block);
}

export function headingTitle(block: string): string {
  const title = blockLines(block)
    .map((line) => line.replace(/\s+/g, " "))
    .join(" · ")
    .replace(/[:.\-–—\s]+$/, "");
  return title === "" ? "Chapter" : title;
}

function textBlocks(text: string): string[] {
  return text
    .replace(/\r\n?/g, "\n")
    .split(/\n{2,}/)
    .map((block) => block.replace(/[ \t]+\n/g, "\n").trim())
    .filter((block) => block !== "");
}

export function splitIntoChapters(text: string, fallbackTitle = "Text"): LibraryChapter[] {
  const blocks = textBlocks(text);
  const chapters: LibraryChapter[] = [];
  let pending: string | null = null;
  let paragraphs: string[] = [];
  const close = () => {
    if (paragraphs.length === 0) return;
    chapters.push({
      title: cutToCodePoints(pending ?? fallbackTitle, CHAPTER_TITLE_LIMIT),
      content: paragraphs.join("\n\n"),
      order: chapters.length,
    });
    paragraphs = [];
  };
  for (const block of blocks) {
    if (isHeadingBlock(block)) {
      close();
      pending = headingTitle(block);
    } else {
      paragraphs.push(block);
    }
  }
  close();
  if (chapters.length === 0 && blocks.length > 0) {
    return [{ title: cutToCodePoints(fallbackTitle, CHAPTER_TITLE_LIMIT), content: blocks.join("\n\n"), order: 0 }];
  }
  return chapters;
}
