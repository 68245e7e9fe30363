import { describe, expect, it } from "vitest";
import { Calendar, CheckSquare, Database, File, Folder, GitGraph, Plus, Shuffle, Star } from "lucide-react";
import { note } from "../../testKit/testRecords";
import { paletteItems } from "./paletteItems";

describe("paletteItems", () => {
  it("gives every entry its icon, in the base order", () => {
    const items = paletteItems({
      documents: [note("plain"), note("starred", { is_favorite: true })],
      navigate: () => {},
      close: () => {},
      createDocument: async () => null,
      createFolder: async () => null,
      askText: () => null,
    });
    expect(items.map((item) => [item.id, item.icon])).toEqual([
      ["new-doc", Plus],
      ["new-folder", Folder],
      ["random-note", Shuffle],
      ["daily", Calendar],
      ["graph", GitGraph],
      ["collections", Database],
      ["tasks", CheckSquare],
      ["favorites", Star],
      ["reading", File],
      ["plain", File],
      ["starred", Star],
    ]);
  });
});
