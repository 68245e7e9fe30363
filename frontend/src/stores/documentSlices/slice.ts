// The shape of the document store's slices: each is a zustand state creator
// over the whole store, made with the store's door to the back-end and clock.
import type { StateCreator } from "zustand";
import type { DocumentStore } from "../documentStore";
import type { Invoke } from "../../backend/invoke";

export interface SliceDeps {
  /** The door the slices' clients go through; none given, the clients' own (the page's invoke). */
  call: Invoke | undefined;
  /** The clock of the auto-snapshot memory, in milliseconds since the epoch. */
  clock: () => number;
}

export type Slice<Actions> = (deps: SliceDeps) => StateCreator<DocumentStore, [], [], Actions>;

/** The time a change is recorded at (`updated_at`, `lastSaved`). */
export function now(): string {
  return new Date().toISOString();
}
