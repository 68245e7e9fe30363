// Records for tests: a live note with every field filled, overridable.
import type { Document } from "./records";

export function note(id: string, fields: Partial<Document> = {}): Document {
  return {
    id,
    title: `Note ${id}`,
    content: "",
    folder_id: null,
    tags: [],
    created_at: "2026-01-01T00:00:00Z",
    updated_at: "2026-01-01T00:00:00Z",
    template_id: null,
    is_favorite: false,
    is_daily: false,
    deleted_at: null,
    properties: {},
    aliases: [],
    ...fields,
  };
}
