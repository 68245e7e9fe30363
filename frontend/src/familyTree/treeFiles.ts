// Trees as files: the name a tree's file is saved under, offering a text as
// a download, and reading a file the user picked as a GEDCOM file or a JSON
// backup.
import { offerDownload } from "../webView/offerDownload";
import { decodeGedcom, decodeUtf8 } from "./gedcomCharsets";
import { readGedcom, type PeopleProgress } from "./gedcomImport";
import { importJsonBackup } from "./jsonBackup";
import { LINE_TEXT_KEPT, NOTE_TEXT_KEPT, NOTHING_TO_TELL, type ReadNotes, type ReadTree } from "./longTexts";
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

/** Offers `text` as the file `fileName`; answers null once it is saved, else why it was not (offerDownload). */
export function downloadText(text: string, fileName: string, type = "text/plain"): Promise<string | null> {
  return offerDownload(new Blob([text], { type }), fileName);
}

/** The parts of a picked file that the import reads. */
export interface PickedFile {
  name: string;
  size: number;
  arrayBuffer(): Promise<ArrayBuffer>;
}

/**
 * The tree in a picked file. A GEDCOM file is read in the character set its
 * byte-order mark or HEAD names (gedcomCharsets.ts); a JSON backup in UTF-8.
 * Bytes the set does not define read as replacement characters and are
 * counted, so the import says how many letters it could not read.
 */
export async function readTreeFile(file: PickedFile, progress?: PeopleProgress): Promise<Outcome<ReadTree>> {
  if (file.size > MAX_IMPORT_BYTES) return refuse(TOO_LARGE);
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (bytes.byteLength > MAX_IMPORT_BYTES) return refuse(TOO_LARGE);
  const named = file.name.toLowerCase().endsWith(".json");
  const decoded = named ? succeed(decodeUtf8(bytes)) : decodeGedcom(bytes);
  if (!decoded.ok) return decoded;
  const { text, unreadable, charset } = decoded.value;
  if (named || text.trimStart().startsWith("{")) {
    const backup = importJsonBackup(text, progress);
    return backup.ok ? succeed({ tree: backup.value, notes: { ...NOTHING_TO_TELL, unreadable, charset } }) : backup;
  }
  const dot = file.name.lastIndexOf(".");
  return readGedcom(decoded.value, dot >= 0 ? file.name.slice(0, dot) : file.name, progress);
}

const counted = (count: number, one: string, many: string) => `${count} ${count === 1 ? one : many}`;

/** The message shown once a tree is imported, with what was cut short and what could not be read. */
export function importedMessage(
  tree: FamilyTree,
  { shortened, unreadable, charset }: ReadNotes = NOTHING_TO_TELL,
): string {
  const parts = [
    `Imported ${counted(tree.people.length, "person", "people")} and ${counted(tree.families.length, "family", "families")} into \u201c${tree.name}\u201d.`,
  ];
  if (shortened > 0)
    parts.push(
      `${counted(shortened, "text was", "texts were")} too long to keep whole and cut short: names, places and dates to ${LINE_TEXT_KEPT.toLocaleString("en-US")} characters, notes to ${NOTE_TEXT_KEPT.toLocaleString("en-US")}.`,
    );
  if (unreadable > 0)
    parts.push(
      `${counted(unreadable, "letter", "letters")} of the file could not be read in its character set (${charset}) and ${unreadable === 1 ? "shows" : "show"} as \u201c\ufffd\u201d.`,
    );
  return parts.join(" ");
}

/** The tree as the store keeps an import: a fresh tree id, so one file imported twice gives two trees. */
export function asImported(tree: FamilyTree): FamilyTree {
  return { ...tree, id: newId("tree"), name: tree.name.trim() || "Imported family tree", updatedAt: nowStamp() };
}
