// Counts, reading time, word goal and headings outline of a note's blocks.
import type { Block } from "../../backend/records";
import { ownEntry } from "../ownEntry";

export const HEADING_LEVELS: Readonly<Record<string, number>> = { heading1: 1, heading2: 2, heading3: 3 };
export const MAX_OUTLINE_ENTRIES = 100;
export const WORDS_PER_MINUTE = 220;
export const SUGGESTED_GOAL = 500;

export interface OutlineEntry {
  blockId: string;
  level: number;
  text: string;
}

export function buildOutline(blocks: readonly Block[]): OutlineEntry[] {
  const entries: OutlineEntry[] = [];
  for (const block of blocks) {
    const level = ownEntry(HEADING_LEVELS, block.block_type);
    const text = block.content.trim();
    if (level === undefined || text === "") continue;
    entries.push({ blockId: block.id, level, text });
    if (entries.length === MAX_OUTLINE_ENTRIES) break;
  }
  return entries;
}

/** A piece counts as a word when it holds a digit or a letter of the listed ranges. */
const WORD_CHARACTER = /[0-9A-Za-z\u00C0-\u024F\u0370-\u1FFF\u2E80-\uD7FF\uF900-\uFAFF]/;

export function countWordTokens(text: string): number {
  let count = 0;
  for (const piece of text.split(/\s+/)) {
    if (WORD_CHARACTER.test(piece)) count += 1;
  }
  return count;
}

export function noteWordCount(blocks: readonly Block[]): number {
  return blocks.reduce((sum, block) => sum + countWordTokens(block.content), 0);
}

/** Characters in UTF-16 code units, as the stats card shows them. */
export function noteCharacterCount(blocks: readonly Block[]): number {
  return blocks.reduce((sum, block) => sum + block.content.length, 0);
}

export function readingMinutes(words: number): number {
  return words <= 0 ? 0 : Math.max(1, Math.ceil(words / WORDS_PER_MINUTE));
}

export function readingTimeText(words: number): string {
  const minutes = readingMinutes(words);
  return minutes === 0 ? "Empty note" : `${minutes} min read`;
}

export interface GoalProgress {
  goal: number;
  percent: number;
  remaining: number;
  done: boolean;
}

export function goalProgress(words: number, goal: number): GoalProgress | null {
  if (!Number.isFinite(goal) || goal <= 0) return null;
  const whole = Math.floor(goal);
  if (whole === 0) return null;
  return {
    goal: whole,
    percent: Math.min(100, Math.round((words / whole) * 100)),
    remaining: Math.max(0, whole - words),
    done: words >= whole,
  };
}

/** The goal a prompt answer sets: its leading digits in base 10; none for no number or a negative one. */
export function goalFromAnswer(answer: string | null): number | null {
  if (answer === null) return null;
  const value = Number.parseInt(answer, 10);
  if (!Number.isFinite(value) || value < 0) return null;
  return value;
}

/** The note's goal: the property "goal" when it is a number (a text such as "500" is none), else 0. */
export function goalOf(properties: Record<string, unknown> | null | undefined): number {
  const value = properties?.goal;
  return typeof value === "number" && Number.isFinite(value) ? value : 0;
}
