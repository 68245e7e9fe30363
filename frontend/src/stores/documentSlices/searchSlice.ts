// Searching the notes, and the saved searches.
import { searchClient } from "../../backend/clients/searchClient";
import type { SavedSearch, SearchHit } from "../../backend/records";
import { failureRules } from "./failureRules";
import type { Slice } from "./slice";

export interface SearchActions {
  searchNotes(query: string): Promise<SearchHit[]>;
  loadSavedSearches(): Promise<SavedSearch[]>;
  saveSearch(name: string, query: string): Promise<SavedSearch>;
  deleteSavedSearch(id: string): Promise<void>;
}

export const searchSlice: Slice<SearchActions> =
  ({ call }) =>
  (set) => {
    const attempt = failureRules(set);
    const search = searchClient(call);
    return {
      searchNotes: (query) =>
        attempt(
          "shown",
          "Failed to search notes:",
          () => search.searchNotes(query),
          () => [],
        ),
      loadSavedSearches: () =>
        attempt(
          "logged",
          "Failed to load saved searches:",
          () => search.listSaved(),
          () => [],
        ),
      saveSearch: (name, query) => attempt("shown, passed on", null, () => search.save(name, query)),
      deleteSavedSearch: (id) =>
        attempt("shown", "Failed to delete the saved search:", async () => {
          await search.deleteSaved(id);
        }),
    };
  };
