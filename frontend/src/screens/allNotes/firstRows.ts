// The rows the all-notes screen shows first, asked for as early as can be:
// the whole list of a large vault takes seconds to send and read, and the
// back-end answers calls in the order they arrive, so the first rows are
// asked for before the sidebar asks for the whole list. The screen's code is
// loaded when it is first opened, which is after the sidebar's request: the
// frame asks for them as it starts loading that code (`askFirstRows`), and
// the screen takes that answer rather than asking again.
import { documentClient } from "../../backend/clients/documentClient";
import type { Document } from "../../backend/records";
import { useDocumentStore } from "../../stores/documentStore";

/** The rows asked for first: more than the tallest screen shows. */
export const FIRST_ROWS = 50;

const noteCalls = documentClient();
let asked: Promise<Document[]> | null = null;

/** Asks for the first rows, unless the store already holds the whole list or they were asked for already. */
export function askFirstRows(): void {
  if (asked === null && useDocumentStore.getState().documents.length === 0) asked = noteCalls.listFirst(FIRST_ROWS);
}

/** The answer of the rows asked for, asking now when nobody has; each request is taken once. */
export function takeFirstRows(): Promise<Document[]> {
  const answer = asked ?? noteCalls.listFirst(FIRST_ROWS);
  asked = null;
  return answer;
}
