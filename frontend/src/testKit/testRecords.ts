// Records for tests: a live note and an open task with every field filled, overridable.
import type { Document, Task } from "../backend/records";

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

export function task(id: string, fields: Partial<Task> = {}): Task {
  return {
    id,
    title: `Task ${id}`,
    description: null,
    completed: false,
    due_date: null,
    document_id: null,
    priority: 0,
    tags: [],
    created_at: "2026-01-01T00:00:00Z",
    completed_at: null,
    ...fields,
  };
}
