// The tags screen's state: the live notes and tasks, the tag table built
// from them and narrowed by the search, the chosen tag's notes and tasks,
// and the rename (or removal) of the chosen tag everywhere.
import { useEffect, useMemo, useState } from "react";
import { useNavigate } from "react-router-dom";
import { errorText } from "../../backend/errorText";
import { documentClient } from "../../backend/clients/documentClient";
import { tagClient } from "../../backend/clients/tagClient";
import { taskClient } from "../../backend/clients/taskClient";
import type { Document, Task } from "../../backend/records";
import { buildTagTable, filterTags, renamedMessage } from "./tagTable";

const noteCalls = documentClient();
const taskCalls = taskClient();
const tagCalls = tagClient();

export type TagsScreenState = ReturnType<typeof useTagsScreen>;

export function useTagsScreen() {
  const navigate = useNavigate();
  const [documents, setDocuments] = useState<Document[]>([]);
  const [tasks, setTasks] = useState<Task[]>([]);
  const [search, setSearch] = useState("");
  const [selected, setSelected] = useState<string | null>(null);
  const [editing, setEditing] = useState<string | null>(null);
  const [editText, setEditText] = useState("");
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState<string | null>(null);

  const load = async () => {
    try {
      const [notes, taskList] = await Promise.all([noteCalls.list(null), taskCalls.list(null)]);
      setDocuments(notes);
      setTasks(taskList);
    } catch (failure) {
      console.error("Failed to load tags data:", failure);
    }
  };
  useEffect(() => {
    void load();
  }, []);

  const table = useMemo(() => buildTagTable(documents, tasks), [documents, tasks]);
  const shown = filterTags(table, search);
  const tagNotes = selected === null ? [] : documents.filter((note) => note.tags.includes(selected));
  const tagTasks = selected === null ? [] : tasks.filter((task) => task.tags.includes(selected));

  const rename = async (to: string | null) => {
    if (selected === null || busy) return;
    const from = selected;
    setBusy(true);
    setMessage(null);
    try {
      const counts = await tagCalls.rename(from, to);
      await load();
      setMessage(renamedMessage(from, to, counts.documents + counts.tasks));
      setEditing(null);
      setSelected(to);
    } catch (failure) {
      setMessage(errorText(failure));
    } finally {
      setBusy(false);
    }
  };

  const typed = editText.trim();

  return {
    navigate,
    search,
    setSearch,
    selected,
    setSelected,
    editing,
    setEditing,
    editText,
    setEditText,
    busy,
    message,
    table,
    shown,
    tagNotes,
    tagTasks,
    rename,
    typed,
  };
}
