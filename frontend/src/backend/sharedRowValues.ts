// Fewer objects for the rows of a long list reply. JSON.parse gives every
// row its own copy of each value, although many repeat: a hundred thousand
// notes name twenty folders and a few dozen tags, most have no aliases and
// no properties, and a note never edited has the same creation and change
// time. While a long list is read a slice at a time, the rows parsed so far
// are young objects that every minor garbage collection copies, a pause that
// grows with their bytes; shared values make the rows about half as large.
// The rows stay the same values: a string is shared only with an equal
// string (strings cannot be changed, so nothing can tell the two apart), and
// an array of strings (a note's tags) or an empty array or object is shared
// only as a frozen one. The rows' own fields are shared; what lies deeper is
// left as parsed.

/** The one empty array the rows share in place of their own. */
const EMPTY_LIST: readonly never[] = Object.freeze([]);
/** The one empty object the rows share in place of their own. */
const EMPTY_RECORD: Readonly<Record<string, never>> = Object.freeze({});

/** Values of a field looked at before it is judged: enough to tell repeated values from ones that rarely repeat. */
const JUDGED_AFTER = 1024;
/** A field with more distinct values than this share of those looked at shares none (ids, titles, times). */
const MOSTLY_DISTINCT = 1 / 4;

/** The values met in one field, each kept once under its key, while they repeat enough to be worth it. */
class FieldValues<T> {
  private readonly kept = new Map<string, T>();
  private looked = 0;
  /** Set once the field's values were found to repeat too rarely. */
  private distinct = false;

  /** The value kept under `key` before, if any; counts a look while the field still shares. */
  before(key: string): T | undefined {
    if (this.distinct) return undefined;
    this.looked += 1;
    return this.kept.get(key);
  }

  /** Keeps `value` under `key` for the next rows, unless the field was found to repeat too rarely. */
  keep(key: string, value: T) {
    if (this.distinct) return;
    this.kept.set(key, value);
    if (this.looked >= JUDGED_AFTER && this.kept.size > this.looked * MOSTLY_DISTINCT) {
      this.distinct = true;
      this.kept.clear();
    }
  }
}

/** The string equal to `value` met before in the field, else `value` (kept for the next rows). */
function shareString(strings: FieldValues<string>, value: string): string {
  const before = strings.before(value);
  if (before !== undefined) return before;
  strings.keep(value, value);
  return value;
}

/** The frozen array equal to `values` met before in the field, else `values` (frozen and kept when it may repeat). */
function shareList(lists: FieldValues<readonly string[]>, values: string[]): readonly string[] {
  // The key may be the same for two different arrays ("a\u0000b" against "a", "b"): only an equal one is shared.
  const key = values.join("\u0000");
  const before = lists.before(key);
  if (before !== undefined) return sameStrings(before, values) ? before : values;
  lists.keep(key, Object.freeze(values));
  return values;
}

function sameStrings(a: readonly string[], b: readonly string[]): boolean {
  if (a.length !== b.length) return false;
  for (let at = 0; at < a.length; at += 1) if (a[at] !== b[at]) return false;
  return true;
}

const isPlainObject = (value: object): value is Record<string, unknown> =>
  !Array.isArray(value) && Object.getPrototypeOf(value) === Object.prototype;

function isEmptyObject(value: Record<string, unknown>): boolean {
  for (const _ in value) return false;
  return true;
}

/** Shares the repeated values of a list's rows, slice by slice as they are parsed; one per list. */
export class SharedRowValues {
  private readonly fields = new Map<string, FieldValues<string>>();
  private readonly lists = new Map<string, FieldValues<readonly string[]>>();

  private field(key: string): FieldValues<string> {
    let strings = this.fields.get(key);
    if (!strings) {
      strings = new FieldValues<string>();
      this.fields.set(key, strings);
    }
    return strings;
  }

  /** Replaces, in each row that is a plain object, its fields' repeated values by shared ones. */
  shareIn(rows: readonly unknown[]): void {
    for (const row of rows) {
      if (row !== null && typeof row === "object" && isPlainObject(row)) this.shareRow(row);
    }
  }

  private shareRow(row: Record<string, unknown>) {
    // The row's string field before this one: a time of creation followed by an equal time of change.
    let previous: string | null = null;
    for (const key in row) {
      const value = row[key];
      if (typeof value === "string") {
        if (value === previous) row[key] = previous;
        else row[key] = previous = shareString(this.field(key), value);
        continue;
      }
      if (value === null || typeof value !== "object") continue;
      if (Array.isArray(value)) {
        row[key] = value.length === 0 ? EMPTY_LIST : this.shareStrings(key, value);
      } else if (isPlainObject(value) && isEmptyObject(value)) {
        row[key] = EMPTY_RECORD;
      }
    }
  }

  /**
   * The array of a row's field with its strings shared: an array of strings
   * only (a note's tags) is shared whole, frozen, with the equal ones of other
   * rows; in another array the other elements are left as they are.
   */
  private shareStrings(key: string, values: unknown[]): readonly unknown[] {
    let strings: FieldValues<string> | null = null;
    let onlyStrings = true;
    for (let at = 0; at < values.length; at += 1) {
      const value = values[at];
      if (typeof value !== "string") {
        onlyStrings = false;
        continue;
      }
      strings ??= this.field(`${key}[]`);
      values[at] = shareString(strings, value);
    }
    if (!onlyStrings) return values;
    let lists = this.lists.get(key);
    if (!lists) {
      lists = new FieldValues<readonly string[]>();
      this.lists.set(key, lists);
    }
    return shareList(lists, values as string[]);
  }
}
