// The vault archive: every note's Markdown in one ZIP, written in the page and
// offered as a download.
import JSZip from "jszip";
import type { MarkdownExport } from "./records";

export function vaultArchiveName(now: Date): string {
  return `ostravell-vault-${now.toISOString().slice(0, 10)}.zip`;
}

export function vaultReadme(count: number, now: Date): string {
  const noun = count === 1 ? "note" : "notes";
  return `Ostravellium vault export\n${count} ${noun}\nExported ${now.toISOString()}\n`;
}

/** The directory entries an entry's path needs: "a/b/c.md" → ["a/", "a/b/"]. */
export function parentFolders(path: string): string[] {
  const parts = path.split("/").slice(0, -1);
  return parts.map((_, index) => `${parts.slice(0, index + 1).join("/")}/`);
}

export function buildVaultArchive(records: MarkdownExport[], now: Date): JSZip {
  const zip = new JSZip();
  const folders = new Set<string>();
  for (const record of records) {
    for (const folder of parentFolders(record.path)) {
      if (!folders.has(folder)) {
        folders.add(folder);
        zip.file(folder, null, { dir: true });
      }
    }
    zip.file(record.path, record.markdown);
  }
  zip.file("README.txt", vaultReadme(records.length, now));
  return zip;
}

export async function downloadVaultArchive(records: MarkdownExport[], now: Date): Promise<void> {
  const blob = await buildVaultArchive(records, now).generateAsync({ type: "blob", compression: "STORE" });
  const address = URL.createObjectURL(blob);
  const link = document.createElement("a");
  link.href = address;
  link.download = vaultArchiveName(now);
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(address), 1000);
}
