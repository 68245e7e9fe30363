// The agents screen's list rules and texts, kept apart from the component so
// they can be checked on their own.
import { counted } from "../../ui/counted";

export interface Identified {
  id: string;
}

/** The item at the head of the list, any older copy of it taken out. */
export function putFirst<T extends Identified>(list: readonly T[], item: T): T[] {
  return [item, ...list.filter((other) => other.id !== item.id)];
}

/** The list with the item of the same id replaced in its place; unchanged when absent. */
export function replaceInPlace<T extends Identified>(list: readonly T[], item: T): T[] {
  return list.map((other) => (other.id === item.id ? item : other));
}

/** Items added at the end, leaving out any whose id the list already holds. */
export function appendNew<T extends Identified>(list: readonly T[], items: readonly T[]): T[] {
  const held = new Set(list.map((item) => item.id));
  const added = items.filter((item) => !held.has(item.id) && held.add(item.id));
  return [...list, ...added];
}

/** Items put at the head, leaving out any whose id the list already holds. */
export function prependNew<T extends Identified>(list: readonly T[], items: readonly T[]): T[] {
  const held = new Set(list.map((item) => item.id));
  const added = items.filter((item) => !held.has(item.id) && held.add(item.id));
  return [...added, ...list];
}

/**
 * The list without the item, and what is selected afterwards: the selection
 * stays unless it was the removed item, which passes to the first one left.
 */
export function removeAndReselect<T extends Identified>(
  list: readonly T[],
  id: string,
  selected: string | null,
): { list: T[]; selected: string | null } {
  const rest = list.filter((item) => item.id !== id);
  return { list: rest, selected: selected === id ? (rest[0]?.id ?? null) : selected };
}

/** A count with its noun, plural unless the count is 1. */
export function countOf(count: number, noun: string): string {
  return `${count} ${count === 1 ? noun : `${noun}s`}`;
}

export const deleteAgentQuestion = (name: string) => `Delete "${name}" and everything it remembers?`;
export const deleteConversationQuestion = (title: string) => `Delete the conversation "${title}"?`;

/** The two usual local model servers, by the address each listens on. */
export const modelServerPresets = [
  { label: "Ollama", baseUrl: "http://localhost:11434/v1" },
  { label: "LM Studio", baseUrl: "http://localhost:1234/v1" },
] as const;

/** The label of the preset whose address is the one entered, or null. */
export function activePreset(baseUrl: string): string | null {
  return modelServerPresets.find((preset) => preset.baseUrl === baseUrl)?.label ?? null;
}

/** What a model search found, as the settings dialog lists it. */
export function foundModelsText(names: readonly string[]): string {
  return `${counted(names.length, "model")} found: ${names.join(", ")}`;
}

/** The model field after a search: filled only when empty and exactly one model was found. */
export function modelAfterSearch(entered: string, names: readonly string[]): string {
  const [only] = names;
  return entered === "" && names.length === 1 && only !== undefined ? only : entered;
}

/** Which conversation an answer was asked for. */
export interface Asked {
  agentId: string;
  sessionId: string;
}

/** What is on screen when the answer arrives. */
export interface Shown {
  agentId: string | null;
  sessionId: string | null;
}

/**
 * Where a late answer may still go: its messages only into the conversation
 * it was asked in, its conversation row and remembered facts only into the
 * lists of its own agent. Anything else is dropped; the back-end keeps it.
 */
export function answerFits(asked: Asked, shown: Shown): { messages: boolean; agentLists: boolean } {
  const agentLists = asked.agentId === shown.agentId;
  return { agentLists, messages: agentLists && asked.sessionId === shown.sessionId };
}
