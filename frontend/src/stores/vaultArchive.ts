// The vault archive: every note's Markdown in one ZIP, written in the page and
// offered as a download.
import JSZip from "jszip";
import { offerDownload } from "../webView/offerDownload";
import type { MarkdownExport } from "../backend/records";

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

/** Told the notes written into the archive so far, of all of them. */
export type ZipProgress = (done: number, total: number) => void;

/**
 * The notes written so far, from the archive writer's current entry: the notes
 * before the one it is writing (all of them once it is through).
 */
export function zippedNotes(
  records: readonly MarkdownExport[],
): (currentFile: string | null, percent: number) => number {
  const order = new Map(records.map((record, index) => [record.path, index]));
  let done = 0;
  return (currentFile, percent) => {
    const index = currentFile === null ? undefined : order.get(currentFile);
    if (index !== undefined) done = Math.max(done, index);
    if (percent >= 100) done = records.length;
    return done;
  };
}

export async function downloadVaultArchive(
  records: MarkdownExport[],
  now: Date,
  onProgress?: ZipProgress,
): Promise<void> {
  const count = zippedNotes(records);
  let told = -1;
  const blob = await buildVaultArchive(records, now).generateAsync({ type: "blob", compression: "STORE" }, (meta) => {
    const done = count(meta.currentFile, meta.percent);
    if (done !== told) onProgress?.((told = done), records.length);
  });
  // A file the desktop window could not save is a failed export, never a made one.
  const failure = await offerDownload(blob, vaultArchiveName(now));
  if (failure !== null) throw new Error(failure);
}
