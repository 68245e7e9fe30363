// Note text is never turned into markup: no source file of the page may use
// the DOM's markup doors. Text reaches the page only as React text children.
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

const root = fileURLToPath(new URL(".", import.meta.url));

function sources(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return sources(path);
    return /\.(ts|tsx)$/.test(entry.name) && !entry.name.includes(".test.") ? [path] : [];
  });
}

describe("markup doors", () => {
  const doors = [
    "dangerouslySetInnerHTML",
    ".innerHTML",
    ".outerHTML",
    "insertAdjacentHTML",
    "document.write",
    "createContextualFragment",
  ];
  it.each(doors)("no source uses %s", (door) => {
    const users = sources(root).filter((path) => readFileSync(path, "utf8").includes(door));
    expect(users).toEqual([]);
  });
});
