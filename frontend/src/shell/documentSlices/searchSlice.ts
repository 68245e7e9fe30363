// Searching the notes, and the saved searches.
import type { Document, SavedSearch, SearchHit } from "../records";
import { failureRules } from "./failureRules";
import type { Slice } from "./slice";

export interface SearchActions {
  searchNotes(query: string): Promise<SearchHit[]>;
  searchDocuments(query: string): Promise<Document[]>;
  loadSavedSearches(): Promise<SavedSearch[]>;
  saveSearch(name: string, query: string): Promise<SavedSearch>;
  deleteSavedSearch(id: string): Promise<void>;
}

export const searchSlice: Slice<SearchActions> = ({ call }) => (set) => {
  const attempt = failureRules(set);
  return {
    searchNotes: (query) => attempt("shown", "Failed to search notes:", () => call("search_notes", { query }), () => []),
    searchDocuments: (query) =>
      attempt("logged", "Failed to search documents:", () => call("search_documents", { query }), () => []),
    loadSavedSearches: () => attempt("logged", "Failed to load saved searches:", () => call("list_saved_searches"), () => []),
    saveSearch: (name, query) => attempt("shown, passed on", null, () => call("save_search", { name, query })),
    deleteSavedSearch: (id) =>
      attempt("shown", "Failed to delete the saved search:", async () => {
        await call("delete_saved_search", { id });
      }),
  };
};
