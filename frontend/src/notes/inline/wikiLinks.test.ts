import { describe, expect, it } from "vitest";
import { note } from "../../testKit/testRecords";
import { resolveWikiLink, wikiLinkTarget } from "./wikiLinks";

describe("following a wiki link", () => {
  it.each([
    ["Plain", "Plain"],
    ["  Padded  ", "Padded"],
    ["Page#Heading", "Page"],
    ["Page|shown text", "Page"],
    ["Page | shown#x", "Page"],
    ["#only heading", ""],
  ])("the target of %j is %j", (inner, target) => {
    expect(wikiLinkTarget(inner)).toBe(target);
  });

  const vault = [
    note("gone", { title: "Trip", deleted_at: "2026-01-02T00:00:00Z" }),
    note("alias", { title: "Journey log", aliases: ["trip"] }),
    note("title", { title: "TRIP" }),
    note("hash", { title: "C#" }),
    note("c", { title: "C" }),
  ];

  it.each([
    ["trip", "title"], // a title beats an alias, and the trash is never opened
    ["journey LOG", "alias"],
    ["Trip#Day one", "title"],
    ["C#", "hash"], // the whole text first: a title may hold "#"
    ["C#intro", "c"],
    ["Nowhere", null],
    ["   ", null],
  ])("%j opens %j", (inner, id) => {
    expect(resolveWikiLink(vault, inner)?.id ?? null).toBe(id);
  });
});
