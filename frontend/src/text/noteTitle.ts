/** The title a new note is stored with, and the one lists show for a note without a title. */
export const NEW_NOTE_TITLE = "Untitled";

/** A note's title as every list shows it. */
export function noteTitle(doc: { readonly title: string }): string {
  return doc.title === "" ? NEW_NOTE_TITLE : doc.title;
}
