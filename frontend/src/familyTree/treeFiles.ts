// Trees as files: the name a tree's file is saved under, offering a text as
// a download, and reading a file the user picked as a GEDCOM file or a JSON
// backup.
import { offerDownload } from "../webView/offerDownload";
import { readGedcom, type PeopleProgress } from "./gedcomImport";
import { importJsonBackup } from "./jsonBackup";
import { LINE_TEXT_KEPT, NOTE_TEXT_KEPT, type ReadTree } from "./longTexts";
import { refuse, succeed, type Outcome } from "./outcome";
import { newId, nowStamp, type FamilyTree } from "./records";

export const MAX_IMPORT_BYTES = 40 * 1024 * 1024;
export const TOO_LARGE =
  "That file is larger than 40 MB. Export just this family from the other program, then try again.";

/** What the file picker of the import offers. */
export const IMPORT_ACCEPT = ".ged,.gedcom,.json,application/json,text/plain";

export function safeFileName(name: string): string {
  return (
    name
      .replace(/[^A-Za-z0-9_ \-()]+/g, "")
      .replace(/\s+/g, " ")
      .trim() || "family-tree"
  );
}

export function downloadText(text: string, fileName: string, type = "text/plain"): void {
  offerDownload(new Blob([text], { type }), fileName);
}

/** The parts of a picked file that the import reads. */
export interface PickedFile {
  name: string;
  size: number;
  arrayBuffer(): Promise<ArrayBuffer>;
}

/**
 * The tree in a picked file. Bytes that are not UTF-8 read as replacement
 * characters, so a file in another encoding still imports.
 */
export async function readTreeFile(file: PickedFile, progress?: PeopleProgress): Promise<Outcome<ReadTree>> {
  if (file.size > MAX_IMPORT_BYTES) return refuse(TOO_LARGE);
  const bytes = await file.arrayBuffer();
  if (bytes.byteLength > MAX_IMPORT_BYTES) return refuse(TOO_LARGE);
  const text = new TextDecoder("utf-8").decode(bytes);
  if (file.name.toLowerCase().endsWith(".json") || text.trimStart().startsWith("{")) {
    const backup = importJsonBackup(text, progress);
    return backup.ok ? succeed({ tree: backup.value, shortened: 0 }) : backup;
  }
  const dot = file.name.lastIndexOf(".");
  return readGedcom(text, dot >= 0 ? file.name.slice(0, dot) : file.name, progress);
}

const counted = (count: number, one: string, many: string) => `${count} ${count === 1 ? one : many}`;

/** The message shown once a tree is imported; `shortened` counts the texts of the file that were cut. */
export function importedMessage(tree: FamilyTree, shortened = 0): string {
  const imported = `Imported ${counted(tree.people.length, "person", "people")} and ${counted(tree.families.length, "family", "families")} into \u201c${tree.name}\u201d.`;
  if (shortened === 0) return imported;
  return `${imported} ${counted(shortened, "text was", "texts were")} too long to keep whole and cut short: names, places and dates to ${LINE_TEXT_KEPT.toLocaleString("en-US")} characters, notes to ${NOTE_TEXT_KEPT.toLocaleString("en-US")}.`;
}

/** The tree as the store keeps an import: a fresh tree id, so one file imported twice gives two trees. */
export function asImported(tree: FamilyTree): FamilyTree {
  return { ...tree, id: newId("tree"), name: tree.name.trim() || "Imported family tree", updatedAt: nowStamp() };
}
