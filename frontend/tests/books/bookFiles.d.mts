export function zipBytes(entries: Record<string, string>): Promise<Uint8Array<ArrayBuffer>>;
export interface EpubChapter {
  title?: string;
  paragraphs: string[];
  /** Written as it stands after the paragraphs (headings, say). */
  html?: string;
  /** Attributes of the chapter file's html element, as written ('dir="rtl" lang="ar"'). */
  rootAttributes?: string;
}
export interface EpubBook {
  title?: string;
  author?: string;
  chapters: EpubChapter[];
  folder?: string;
  spineExtra?: string[];
  /** The spine's page-progression-direction. */
  progression?: "rtl" | "ltr";
  /** The package's dc:language. */
  language?: string;
}
export function epubEntries(book: EpubBook): Record<string, string>;
export function epubBytes(book: EpubBook): Promise<Uint8Array<ArrayBuffer>>;
export function pdfBytes(pages: Array<string[] | { drawing: true }>, options?: { locked?: boolean }): Uint8Array<ArrayBuffer>;
export function damagedPdfBytes(): Uint8Array<ArrayBuffer>;
