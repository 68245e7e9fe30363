import JSZip from "jszip";
import { describe, expect, it } from "vitest";
import { buildVaultArchive, parentFolders, vaultArchiveName, vaultReadme, zippedNotes } from "./vaultArchive";

const now = new Date("2025-03-14T23:26:53.589Z");

describe("vault archive", () => {
  it("is named by the UTC date", () => {
    expect(vaultArchiveName(now)).toBe("ostravell-vault-2025-03-14.zip");
  });

  it.each([
    [1, "Ostravellium vault export\n1 note\nExported 2025-03-14T23:26:53.589Z\n"],
    [2, "Ostravellium vault export\n2 notes\nExported 2025-03-14T23:26:53.589Z\n"],
    [0, "Ostravellium vault export\n0 notes\nExported 2025-03-14T23:26:53.589Z\n"],
  ])("README for %i", (count, text) => {
    expect(vaultReadme(count, now)).toBe(text);
  });

  it.each([
    ["Q3.md", []],
    ["Projects/Q3.md", ["Projects/"]],
    ["Projects/Plans/Q3.md", ["Projects/", "Projects/Plans/"]],
  ])("parentFolders(%j)", (path, folders) => {
    expect(parentFolders(path)).toEqual(folders);
  });

  it("holds one entry per note, every folder once, and the README, uncompressed", async () => {
    const zip = buildVaultArchive(
      [
        { id: "1", path: "Projects/Plans/Q3.md", markdown: "# Q3 ✓\n" },
        { id: "2", path: "Projects/Notes.md", markdown: "x" },
        { id: "3", path: "Loose.md", markdown: "y" },
      ],
      now,
    );
    const bytes = await zip.generateAsync({ type: "uint8array", compression: "STORE" });
    const read = await JSZip.loadAsync(bytes);
    expect(Object.keys(read.files)).toEqual([
      "Projects/",
      "Projects/Plans/",
      "Projects/Plans/Q3.md",
      "Projects/Notes.md",
      "Loose.md",
      "README.txt",
    ]);
    expect(await read.file("Projects/Plans/Q3.md")!.async("string")).toBe("# Q3 ✓\n");
  });

  it("counts the notes zipped as the archive writer goes, up to all of them", async () => {
    const records = Array.from({ length: 5 }, (_, i) => ({
      id: String(i),
      path: `Folder ${i % 2}/Note ${i}.md`,
      markdown: "x".repeat(1000),
    }));
    const count = zippedNotes(records);
    const seen: number[] = [];
    await buildVaultArchive(records, now).generateAsync({ type: "uint8array", compression: "STORE" }, (meta) => {
      seen.push(count(meta.currentFile, meta.percent));
    });
    expect(seen.length).toBeGreaterThan(5);
    expect(seen.every((done, i) => i === 0 || done >= (seen[i - 1] ?? 0))).toBe(true);
    expect(new Set(seen)).toEqual(new Set([0, 1, 2, 3, 4, 5]));
  });
});
