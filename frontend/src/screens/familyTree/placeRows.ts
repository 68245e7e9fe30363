// The Places tab as rows of one height: each place's heading, then its people
// a few to a row. A tree of fifty thousand people credits a place to hundreds
// of them, so the tab draws these rows only where they are in view.
import type { PlaceEntry } from "../../familyTree/places";

export type PlaceRow =
  | { kind: "place"; key: string; place: PlaceEntry }
  | { kind: "people"; key: string; place: PlaceEntry; personIds: string[] };

export function placeRows(places: readonly PlaceEntry[], perRow: number): PlaceRow[] {
  const rows: PlaceRow[] = [];
  for (const place of places) {
    rows.push({ kind: "place", key: place.name, place });
    for (let at = 0; at < place.personIds.length; at += perRow) {
      rows.push({
        kind: "people",
        key: `${place.name}\n${at}`,
        place,
        personIds: place.personIds.slice(at, at + perRow),
      });
    }
  }
  return rows;
}
