import { describe, expect, it } from "vitest";
import type { Document } from "../shell/records";
import { resolveWikiLink, wikiLinkTarget } from "./wikiLinks";

function note(id: string, title: string, aliases: string[] = [], deleted = false): Document {
  return {
    id,
    title,
    content: "",
    folder_id: null,
    tags: [],
    created_at: "2026-01-01T00:00:00Z",
    updated_at: "2026-01-01T00:00:00Z",
    template_id: null,
    is_favorite: false,
    is_daily: false,
    deleted_at: deleted ? "2026-01-02T00:00:00Z" : null,
    properties: {},
    aliases,
  };
}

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
    note("gone", "Trip", [], true),
    note("alias", "Journey log", ["trip"]),
    note("title", "TRIP"),
    note("hash", "C#"),
    note("c", "C"),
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
