// Turning a journal method into pages: a new journal's pages, and the dated
// entry pages that open with a prompt. Pure functions of their arguments and
// of the clock where "today" is meant; nothing is stored here.
import { format, isValid, parse } from "date-fns";
import { generalJournalPrompts, journalPrompts } from "./journalPrompts";
import { journalMethodsById, type JournalSection } from "./journalMethods";

/** One page of a book or journal as the book creator edits it. */
export interface Page {
  /** Unique within the open editor; never stored. */
  id: string;
  title: string;
  /** Paragraphs separated by one empty line. */
  content: string;
  /** Its place in the book, renumbered from 0 after every insertion or removal. */
  order: number;
  wordCount: number;
  /** The day's key ("yyyy-MM-dd") of an entry page. */
  date?: string;
}

export const ENTRY_TITLE_FORMAT = "EEE, d MMM yyyy";
export const ENTRY_DATE_LINE_FORMAT = "EEEE, d MMMM yyyy";
export const DAY_KEY_FORMAT = "yyyy-MM-dd";

export const DEFAULT_ENTRY_BODY = "What happened:\n\nWhat I noticed:\n\nWhat I want to carry forward:";

const ENTRY_TITLE = /^(entry|session|morning|scene|page|photo|dream|daily log|day|mindmap)\b/i;
const DATE_LINE = /^\s*Date:/;

export const dayKey = (day: Date) => format(day, DAY_KEY_FORMAT);
export const entryTitle = (day: Date) => format(day, ENTRY_TITLE_FORMAT);
export const entryDateLine = (day: Date) => format(day, ENTRY_DATE_LINE_FORMAT);

/** Reads a day key; none when it is not a valid "yyyy-MM-dd" date. */
export function parseDayKey(key: string): Date | undefined {
  const day = parse(key, DAY_KEY_FORMAT, new Date());
  return isValid(day) ? day : undefined;
}

export function isJournalMethod(templateId: string | null | undefined): boolean {
  return templateId != null && journalMethodsById.has(templateId);
}

const sectionsOf = (methodId: string): readonly JournalSection[] => journalMethodsById.get(methodId)?.sections ?? [];

/**
 * The positions of the method's entry sections: those whose title names an
 * entry; failing that, the first section with a "Date:" line; else none.
 */
export function entrySectionIndexes(methodId: string): number[] {
  const sections = sectionsOf(methodId);
  const byTitle = sections.flatMap((section, i) => (ENTRY_TITLE.test(section.title.trim()) ? [i] : []));
  if (byTitle.length > 0) return byTitle;
  const byDateLine = sections.findIndex((section) => section.body.split("\n").some((line) => DATE_LINE.test(line)));
  return byDateLine >= 0 ? [byDateLine] : [];
}

/** The body that seeds every entry page of the method. */
export function entryTemplateBody(methodId: string): string {
  const [first] = entrySectionIndexes(methodId);
  return (first === undefined ? undefined : sectionsOf(methodId)[first]?.body) ?? DEFAULT_ENTRY_BODY;
}

/** The body without its first "Date:" line (and whatever else stood on it). */
function withoutDateLine(body: string): string {
  const lines = body.split("\n");
  const at = lines.findIndex((line) => DATE_LINE.test(line));
  if (at < 0) return body;
  lines.splice(at, 1);
  return lines.join("\n").replace(/^[\r\n]+/, "");
}

/** The text of an entry page: the date line, the prompt, then the method's entry form. */
export function composeEntryText(methodId: string, longDate: string, prompt: string): string {
  const parts = [`Date: ${longDate}`];
  if (prompt !== "") parts.push(prompt);
  const form = withoutDateLine(entryTemplateBody(methodId));
  if (form.trim() !== "") parts.push(form);
  return parts.join("\n\n");
}

export function promptsForMethod(methodId: string): readonly string[] {
  const own = journalPrompts[methodId];
  return own && own.length > 0 ? own : generalJournalPrompts;
}

/** The distinct runs of at least four letters a to z, after lower-casing. */
const wordsOf = (text: string) => new Set(text.toLowerCase().match(/[a-z]{4,}/g) ?? []);

/** Whether the prompt stands in the text, word for word or by most of its words. */
export function isPromptUsed(prompt: string, text: string): boolean {
  if (text.includes(prompt)) return true;
  const words = wordsOf(prompt);
  if (words.size === 0) return false;
  const inText = wordsOf(text);
  let found = 0;
  for (const word of words) if (inText.has(word)) found += 1;
  return found / words.size >= 0.8;
}

/**
 * The first of the method's prompts that neither the entry form nor an
 * earlier page already asks; when all are used, they take turns by the number
 * of earlier texts.
 */
export function choosePrompt(methodId: string, earlierTexts: readonly string[], templateBody: string): string {
  const prompts = promptsForMethod(methodId);
  const texts = [templateBody, ...earlierTexts];
  const fresh = prompts.find((prompt) => !texts.some((text) => isPromptUsed(prompt, text)));
  return fresh ?? prompts[earlierTexts.length % prompts.length] ?? "";
}

export function countWords(text: string): number {
  return text.split(/\s+/).filter((piece) => piece !== "").length;
}

function randomTail(length: number): string {
  let tail = "";
  while (tail.length < length) tail += Math.floor(Math.random() * 36).toString(36);
  return tail;
}

/** A new dated page for the day, opening with its prompt. */
export function makeEntryPage(day: Date, order: number, methodId: string, earlierTexts: readonly string[] = []): Page {
  const prompt = choosePrompt(methodId, earlierTexts, entryTemplateBody(methodId));
  const content = composeEntryText(methodId, entryDateLine(day), prompt);
  return {
    id: `ch_${Date.now()}_${order}_${randomTail(5)}`,
    title: entryTitle(day),
    content,
    order,
    wordCount: countWords(content),
    date: dayKey(day),
  };
}

export const renumbered = (pages: readonly Page[]): Page[] =>
  pages.map((p, i) => (p.order === i ? p : { ...p, order: i }));

/**
 * The pages of a new journal: every section in order, with today's entry page
 * in place of the first entry section and no page for the later ones; a
 * method without entry sections gets today's page at the end.
 */
export function scaffoldJournal(methodId: string): Page[] {
  const today = new Date();
  const entries = entrySectionIndexes(methodId);
  const pages: Page[] = [];
  sectionsOf(methodId).forEach((section, i) => {
    if (i === entries[0]) {
      pages.push(
        makeEntryPage(
          today,
          pages.length,
          methodId,
          pages.map((p) => p.content),
        ),
      );
    } else if (!entries.includes(i)) {
      const order = pages.length;
      pages.push({
        id: `ch_${Date.now()}_${order}`,
        title: section.title,
        content: section.body,
        order,
        wordCount: countWords(section.body),
      });
    }
  });
  if (entries.length === 0) pages.push(makeEntryPage(today, pages.length, methodId, []));
  return pages;
}

export interface PagesAt {
  pages: Page[];
  index: number;
}

function inserted(pages: readonly Page[], at: number, page: Page): PagesAt {
  const next = [...pages];
  next.splice(at, 0, page);
  return { pages: renumbered(next), index: at };
}

/** The pages with today's entry page present: added after the last dated page when missing. */
export function ensureTodayPage(pages: readonly Page[], methodId: string): PagesAt {
  const today = new Date();
  const key = dayKey(today);
  const existing = pages.findIndex((p) => p.date === key);
  if (existing >= 0) return { pages: [...pages], index: existing };
  const page = makeEntryPage(
    today,
    pages.length,
    methodId,
    pages.map((p) => p.content),
  );
  let lastDated = -1;
  pages.forEach((p, i) => {
    if (p.date) lastDated = i;
  });
  return inserted(pages, lastDated >= 0 ? lastDated + 1 : pages.length, page);
}

/**
 * The pages with an entry page for the chosen day: the existing one, or a new
 * one before the first later dated page (at the very end when none is
 * later). None for an empty or invalid key.
 */
export function insertEntryForDay(pages: readonly Page[], key: string, methodId: string): PagesAt | null {
  if (key === "") return null;
  const existing = pages.findIndex((p) => p.date === key);
  if (existing >= 0) return { pages: [...pages], index: existing };
  const day = parseDayKey(key);
  if (!day) return null;
  const page = makeEntryPage(
    day,
    pages.length,
    methodId,
    pages.map((p) => p.content),
  );
  const later = pages.findIndex((p) => p.date !== undefined && p.date > key);
  return inserted(pages, later >= 0 ? later : pages.length, page);
}

/** The day key of a stored page title written as an entry title, or none. */
export function entryDateFromTitle(title: string): string | undefined {
  const day = parse(title.trim(), ENTRY_TITLE_FORMAT, new Date());
  return isValid(day) ? dayKey(day) : undefined;
}
