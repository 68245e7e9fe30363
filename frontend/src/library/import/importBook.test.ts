import { describe, expect, it } from "vitest";
import { epubBytes } from "../../../tests/books/bookFiles.mjs";
import { bookCoverClasses, toLibraryBook } from "./bookRecord";
import { importBookFile, MAX_BOOK_FILE_BYTES } from "./importBook";

const file = (parts: BlobPart[], name: string) => new File(parts, name);

describe("importBookFile", () => {
  it("chooses the reader by extension, letter case ignored", async () => {
    const epub = await importBookFile(
      file([await epubBytes({ title: "E", chapters: [{ paragraphs: ["Words."] }] })], "book.EPUB"),
    );
    const text = await importBookFile(file(["# Notes\n\nSome *text*."], "notes.markdown"));
    expect([epub.title, text.chapters[0]?.content]).toEqual(["E", "# Notes\n\nSome *text*."]);
  });

  it.each([
    [
      "book.mobi",
      "MOBI is an Amazon format this reader cannot open. Convert the book to EPUB (Calibre can do it) and import that.",
    ],
    [
      "book.azw",
      "AZW is an Amazon format this reader cannot open. Convert the book to EPUB (Calibre can do it) and import that.",
    ],
    [
      "book.AZW3",
      "AZW3 is an Amazon format this reader cannot open. Convert the book to EPUB (Calibre can do it) and import that.",
    ],
    ["scan.djvu", "DjVu files are images, not text. Convert the book to PDF or EPUB first."],
    [
      "photo.jpeg",
      "Ostravell cannot read .jpeg files. Supported formats are EPUB, PDF, TXT, Markdown and book JSON bundles.",
    ],
    [
      "README",
      "Ostravell cannot read .unknown files. Supported formats are EPUB, PDF, TXT, Markdown and book JSON bundles.",
    ],
    ["empty.txt", "empty.txt is empty."],
    ["fake.epub", "fake.epub is not a readable EPUB archive."],
  ])("refuses %s", async (name, message) => {
    const content = name === "empty.txt" ? "" : "plain words, nothing more";
    await expect(importBookFile(file([content], name))).rejects.toThrow(message);
  });

  it("refuses a file over 100 MB before reading it", async () => {
    const huge = {
      name: "huge.txt",
      size: MAX_BOOK_FILE_BYTES + 1,
      text: () => Promise.reject(new Error("read")),
    } as unknown as File;
    await expect(importBookFile(huge)).rejects.toThrow(
      "huge.txt is larger than 100 MB, too large to import as a book.",
    );
  });
});

describe("toLibraryBook", () => {
  it("makes the record for the back-end, the cover colour by slot", () => {
    const now = new Date("2026-05-06T07:08:09.010Z");
    const book = toLibraryBook({ title: "T", author: "A", chapters: [] }, "Some.Book.PDF", 10, now);
    expect({ ...book, id: /^book_1778051289010_[a-z0-9]{0,6}$/.test(book.id) }).toEqual({
      id: true,
      title: "T",
      author: "A",
      file_type: "pdf",
      color: bookCoverClasses[2],
      chapters: [],
      created_at: "2026-05-06T07:08:09.010Z",
    });
  });
});
