/** A note's title as every list shows it. */
export function noteTitle(doc: { readonly title: string }): string {
  return doc.title === "" ? "Untitled" : doc.title;
}
