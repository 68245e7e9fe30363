import { describe, expect, it } from "vitest";
import { noteTemplates } from "../../notes/noteTemplates";
import {
  exportProgress,
  exportStatus,
  importProgress,
  importStatus,
  isMarkdownFile,
  shownTemplates,
  titleOfFile,
} from "./galleryLogic";

describe("Markdown files", () => {
  it.each([
    ["Trip.markdown", true, "Trip"],
    ["notes.TXT", true, "notes"],
    ["Notes.MD", true, "Notes"],
    ["a.b.txt", true, "a.b"],
    ["draft.mdown", true, "draft"],
    ["picture.png", false, "picture.png"],
    ["README", false, "README"],
    ["md", false, "md"],
  ])("%s", (name, markdown, title) => {
    expect([isMarkdownFile(name), titleOfFile(name)]).toEqual([markdown, title]);
  });
});

describe("shownTemplates", () => {
  const names = (category: string, search: string) => shownTemplates(category, search).map((template) => template.name);
  it("books with epic: the name of one and the descriptions of both", () => {
    expect(names("books", "epic")).toEqual(["Sci-Fi Epic", "Fantasy Quest"]);
  });
  it("the search is used as typed: a leading blank must be matched", () => {
    expect(names("all", " blank")).toEqual(["Empty Document"]);
    expect(names("all", " zzz")).toEqual([]);
  });
  it("an empty search keeps every template of the category, in catalogue order", () => {
    expect(shownTemplates("all", "")).toEqual([...noteTemplates]);
    expect(shownTemplates("gamedev", "").every((template) => template.category === "gamedev")).toBe(true);
  });
});

describe("status lines", () => {
  it.each([
    [importStatus(2, 0), "Imported 2 notes."],
    [importStatus(1, 0), "Imported 1 note."],
    [importStatus(1, 2), "Imported 1 note, skipped 2."],
    [importStatus(0, 3), "Could not import 3 files."],
    [importStatus(0, 1), "Could not import 1 file."],
    [exportStatus(1), "Exported 1 note as a Markdown vault."],
    [exportStatus(12), "Exported 12 notes as a Markdown vault."],
    [exportStatus(0), "There are no notes to export yet."],
  ])("%s", (text, expected) => {
    expect(text).toBe(expected);
  });
});

describe("progress of the import and the export", () => {
  it.each([
    [0, 3, "Importing 0 of 3 files"],
    [2, 3, "Importing 2 of 3 files"],
    [1, 1, "Importing 1 of 1 file"],
  ])("import %i of %i", (done, total, text) => {
    expect(importProgress(done, total)).toEqual({ done, total, text });
  });

  it("export reads the notes, then counts the notes zipped", () => {
    expect(exportProgress(null)).toEqual({ done: 0, total: null, text: "Reading the notes…" });
    expect(exportProgress({ done: 120, total: 500 })).toEqual({
      done: 120,
      total: 500,
      text: "Zipping 120 of 500 notes",
    });
  });
});
