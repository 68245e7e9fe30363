// Puts many notes into a running program's database in one transaction of
// Debian's sqlite3, for the benchmarks that need a large vault quickly: a
// hundred thousand notes through the commands would take far longer than the
// figures themselves. Each note has a title of a few words, one text block,
// two tags, one of twenty folders (every fifth note in none), its own change
// time, and a favourite every `favoriteEvery`th note (every thousandth unless
// asked: a vault in real use has about one in twenty); `textBytes` pads each
// block's text with plain words to about that size, for the figures that read
// the vault's text; `contentBytes` fills each note's own content field (which
// the note list's reply carries) to about that size the same way.
import { execFileSync } from "node:child_process";
import { join } from "node:path";

const FOLDERS = 20;

/** Writes `count` notes (and the twenty folders) into the database in `dataDir`; note i changed a minute after note i - 1. */
export function seedNotes(dataDir, count, { textBytes = 0, contentBytes = 0, favoriteEvery = 1000 } = {}) {
  const words = (bytes) =>
    `substr(replace(hex(zeroblob(${Math.ceil(bytes / 40) + 1})), '00', 'plain words that fill the rest of a note '), 1, ${bytes})`;
  const padding = textBytes > 0 ? `|| ' ' || ${words(textBytes)}` : "";
  const content = contentBytes > 0 ? words(contentBytes) : "''";
  const sql = `
.timeout 10000
BEGIN;
WITH RECURSIVE f(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM f WHERE i + 1 < ${FOLDERS})
INSERT INTO folders (id, name, parent_id, icon, color, created_at)
SELECT printf('f0000000-0000-4000-8000-%012d', i), 'Folder ' || i, NULL, NULL, NULL, '2025-01-01T00:00:00.000Z' FROM f;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ${count})
INSERT INTO documents (id, title, content, folder_id, tags, created_at, updated_at, template_id, is_favorite, is_daily, deleted_at, aliases)
SELECT printf('d0000000-0000-4000-8000-%012d', i),
       'Note ' || i || ' of the long list',
       ${content},
       CASE WHEN i % 5 = 0 THEN NULL ELSE printf('f0000000-0000-4000-8000-%012d', i % ${FOLDERS}) END,
       '["topic' || (i % 50) || '","list"]',
       strftime('%Y-%m-%dT%H:%M:%fZ', 1700000000 + i * 60, 'unixepoch'),
       strftime('%Y-%m-%dT%H:%M:%fZ', 1700000000 + i * 60, 'unixepoch'),
       NULL, CASE WHEN i % ${favoriteEvery} = 0 THEN 1 ELSE 0 END, 0, NULL, '[]'
FROM n;
INSERT INTO blocks (id, document_id, block_type, content, position, parent_id, props)
SELECT 'b' || substr(id, 2), id, 'text', 'The text of ' || title || '.' ${padding}, 0, NULL, '{}'
FROM documents WHERE id LIKE 'd0000000-%';
COMMIT;
`;
  execFileSync("sqlite3", ["-bail", join(dataDir, "ostravellium.db")], { input: sql, timeout: 600000 });
}
