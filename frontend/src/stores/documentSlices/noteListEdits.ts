// Changes to the page's notes that several slices make: the list and the open
// note always change together.
import type { Document } from "../../backend/records";
import { now } from "./slice";

interface Notes {
  documents: Document[];
  currentDocument: Document | null;
}

/** Overwrites the changed fields of one note in the list and the open note. */
export function withNoteFields(state: Notes, id: string, fields: Partial<Document>): Notes {
  const updated_at = now();
  return {
    documents: state.documents.map((doc) => (doc.id === id ? { ...doc, ...fields, updated_at } : doc)),
    currentDocument:
      state.currentDocument && state.currentDocument.id === id
        ? { ...state.currentDocument, ...fields, updated_at }
        : state.currentDocument,
  };
}

/** Takes a note out of the list, and closes it when it is open. */
export function withoutNote(state: Notes, id: string): Notes {
  return {
    documents: state.documents.filter((doc) => doc.id !== id),
    currentDocument: state.currentDocument?.id === id ? null : state.currentDocument,
  };
}
