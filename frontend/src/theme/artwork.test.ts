import { describe, expect, it } from "vitest";
import { artworkImages, blockTypeImages, categoryImages, templateIconImages } from "./artwork";

describe("picture addresses", () => {
  it.each([
    [blockTypeImages.text, "/generated-assets/block-text.png"],
    [blockTypeImages.bulletList, "/generated-assets/block-bulletList.png"],
    [templateIconImages.graduationCap, "/generated-assets/template-graduationCap.png"],
    [categoryImages.gamedev, "/generated-assets/category-gamedev.png"],
    [artworkImages.brandMark, "/generated-assets/brand-mark.png"],
    [artworkImages.libraryEmpty, "/generated-assets/library-empty.png"],
    [artworkImages.bookCoverDefault, "/generated-assets/book-cover-default.png"],
  ])("%s", (address, expected) => {
    expect(address).toBe(expected);
  });

  it("has 19 block, 42 template and 11 category pictures", () => {
    expect([
      Object.keys(blockTypeImages).length,
      Object.keys(templateIconImages).length,
      Object.keys(categoryImages).length,
    ]).toEqual([19, 42, 11]);
  });
});
