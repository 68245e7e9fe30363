import { describe, expect, it } from "vitest";
import { damagedPdfBytes, pdfBytes } from "../../../tests/books/bookFiles.mjs";
import { pageText, readPdfBook } from "./pdfBook";

// Node lacks what the modern build needs; the library's build for older
// engines is the same reader.
const library = () =>
  import("pdfjs-dist/legacy/build/pdf.mjs") as unknown as ReturnType<typeof import("../pdfLibrary").loadPdfLibrary>;

describe("pageText", () => {
  it("joins items with spaces, breaks where a line ends, collapses runs", () => {
    expect(pageText([{ str: "Hello" }, { str: "world ", hasEOL: true }, { str: "next\t\tline" }, {}])).toBe(
      "Hello world \nnext line",
    );
  });
});

describe("readPdfBook", () => {
  it("reads the text of every page, a page of a heading starting a chapter", async () => {
    const bytes = pdfBytes([
      ["CHAPTER ONE"],
      ["It was a dark and stormy night;", "the rain fell in torrents."],
      ["Part 2"],
      ["The second part has words too."],
    ]);
    const result = await readPdfBook(bytes, "Storm_Tale.pdf", library);
    expect(result).toEqual({
      title: "Storm Tale",
      author: "Unknown author",
      chapters: [
        { title: "CHAPTER ONE", content: "It was a dark and stormy night;\nthe rain fell in torrents.", order: 0 },
        { title: "Part 2", content: "The second part has words too.", order: 1 },
      ],
    });
  });

  it("tells the pages read so far as it reads them", async () => {
    const told: string[] = [];
    const bytes = pdfBytes([["CHAPTER ONE"], ["Words on the second page."], ["And on the third page too."]]);
    await readPdfBook(bytes, "three.pdf", library, (done, total) => told.push(`${done}/${total}`));
    expect(told).toEqual(["1/3", "2/3", "3/3"]);
  });

  it.each([
    [
      "a scan without text",
      () => pdfBytes([{ drawing: true }, ["tiny"]]),
      "x.pdf has no text layer, so it is probably a scan. Run it through OCR (or convert it to EPUB) first.",
    ],
    [
      "a password",
      () => pdfBytes([["Secret words of the locked book."]], { locked: true }),
      "x.pdf is password-protected. Remove the password and import it again.",
    ],
    ["a damaged file", damagedPdfBytes, "x.pdf could not be read as a PDF. It may be damaged."],
    [
      "text named .pdf",
      () => new TextEncoder().encode("Not a PDF at all, only words."),
      "x.pdf could not be read as a PDF. It may be damaged.",
    ],
  ])("refuses %s", async (_, bytes, message) => {
    await expect(readPdfBook(bytes(), "x.pdf", library)).rejects.toThrow(message);
  });
});
