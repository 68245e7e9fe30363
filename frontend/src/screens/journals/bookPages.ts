// What the book creator does to its list of pages: adding, deleting and
// editing pages, the totals, and the pages' form as note blocks (one
// "heading1" a page, one "text" block a paragraph) both ways.
import { countWords, entryDateFromTitle, renumbered, type Page, type PagesAt } from "./journalEntries";

export const WORDS_PER_PAGE = 250;

export const totalWords = (pages: readonly Page[]) => pages.reduce((sum, p) => sum + p.wordCount, 0);
export const estimatedPages = (words: number) => Math.ceil(words / WORDS_PER_PAGE);

/** A new chapter after position `after` (-1 for the front), selected. */
export function addPageAfter(pages: readonly Page[], after: number): PagesAt {
  const page: Page = {
    id: `ch_${Date.now()}`,
    title: `Chapter ${pages.length}`,
    content: "[Your chapter content]",
    order: after + 1,
    wordCount: 0,
  };
  const next = [...pages];
  next.splice(after + 1, 0, page);
  return { pages: renumbered(next), index: after + 1 };
}

/** The pages without the one at `index`; the selection stays unless it falls off the end. The only page stays. */
export function deletePage(pages: readonly Page[], index: number, selected: number): PagesAt {
  if (pages.length < 2) return { pages: [...pages], index: selected };
  const next = renumbered(pages.filter((_, i) => i !== index));
  return { pages: next, index: Math.min(selected, next.length - 1) };
}

export function withText(page: Page, content: string): Page {
  return { ...page, content, wordCount: countWords(content) };
}

/** The paragraphs a page's text is stored as: split at empty lines, blank ones left out, kept untrimmed. */
export const paragraphsOf = (content: string) => content.split("\n\n").filter((p) => p.trim() !== "");

export interface BlockDraft {
  blockType: "heading1" | "text";
  content: string;
}

/** The blocks that hold the pages, in order. */
export function blocksForPages(pages: readonly Page[]): BlockDraft[] {
  return pages.flatMap((page) => [
    { blockType: "heading1" as const, content: page.title },
    ...paragraphsOf(page.content).map((content) => ({ blockType: "text" as const, content })),
  ]);
}

export interface StoredBlock {
  id: string;
  block_type: string;
  content: string;
  position: number;
}

/**
 * The pages a note's blocks hold: each "heading1" starts a page (dated when
 * its title is an entry title); other blocks that are not blank join the
 * last page's text as paragraphs; dividers, blank blocks and blocks before
 * the first heading are dropped.
 */
export function pagesFromBlocks(blocks: readonly StoredBlock[]): Page[] {
  const sorted = [...blocks].sort((a, b) => a.position - b.position);
  const now = Date.now();
  const pages: Page[] = [];
  sorted.forEach((block, index) => {
    if (block.block_type === "heading1") {
      const page: Page = {
        id: `ch_${now}_${index}_${block.id.slice(0, 6)}`,
        title: block.content,
        content: "",
        order: index,
        wordCount: 0,
      };
      const date = entryDateFromTitle(block.content);
      if (date) page.date = date;
      pages.push(page);
      return;
    }
    const last = pages[pages.length - 1];
    if (block.block_type === "divider" || !last || block.content.trim() === "") return;
    last.content = last.content === "" ? block.content : `${last.content}\n\n${block.content}`;
  });
  return pages.map((p) => ({ ...p, wordCount: countWords(p.content) }));
}
