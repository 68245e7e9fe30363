// Refusals of the family-tree operations are values: an operation answers
// either its result or the whole sentence that the screen shows.

export type Outcome<T> = { readonly ok: true; readonly value: T } | { readonly ok: false; readonly message: string };

export function succeed<T>(value: T): Outcome<T> {
  return { ok: true, value };
}

export function refuse<T = never>(message: string): Outcome<T> {
  return { ok: false, message };
}
