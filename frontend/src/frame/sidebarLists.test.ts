import { describe, expect, it } from "vitest";
import { isActivePath } from "./sidebarLists";
import { shortcutFor } from "./shortcuts";

describe("isActivePath", () => {
  it.each([
    ["/documents", "/documents", true],
    ["/documents/abc", "/documents", true],
    ["/documents-old", "/documents", false],
    ["/library", "/documents", false],
    ["/", "/dashboard", false],
    ["/profiles", "/profiles", true],
  ])("%s under %s → %s", (pathname, path, expected) => {
    expect(isActivePath(pathname, path)).toBe(expected);
  });
});

describe("shortcutFor", () => {
  const press = (key: string, mods: Partial<{ ctrlKey: boolean; metaKey: boolean; shiftKey: boolean }> = {}) => ({
    key,
    ctrlKey: false,
    metaKey: false,
    shiftKey: false,
    ...mods,
  });
  it.each([
    [press("k", { ctrlKey: true }), "palette"],
    [press("k", { metaKey: true }), "palette"],
    [press("K", { ctrlKey: true, shiftKey: true }), null],
    [press("k"), null],
    [press("\\", { ctrlKey: true }), "sidebar"],
    [press("\\", { metaKey: true }), "sidebar"],
    [press("N", { ctrlKey: true, shiftKey: true }), "capture"],
    [press("n", { metaKey: true, shiftKey: true }), "capture"],
    [press("n", { ctrlKey: true }), null],
    [press("Escape"), "escape"],
    [press("Escape", { ctrlKey: true }), "escape"],
  ])("%j → %s", (event, expected) => {
    expect(shortcutFor(event)).toBe(expected);
  });
});
