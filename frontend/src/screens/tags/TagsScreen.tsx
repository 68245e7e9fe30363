// The tags screen: every tag of the live notes and the tasks with its use,
// the notes and tasks of one tag, and a rename or removal everywhere at once.
import { CheckCircle2, Circle, Hash, Loader2, Pencil, Search } from "lucide-react";
import { useEffect, useMemo, useState } from "react";
import { useNavigate } from "react-router-dom";
import { cn } from "../../shell/cn";
import { errorText } from "../../shell/errorText";
import { documentClient } from "../../shell/clients/documentClient";
import { tagClient } from "../../shell/clients/tagClient";
import { taskClient } from "../../shell/clients/taskClient";
import type { Document, Task } from "../../shell/records";
import { fieldClass, plainButton, primaryButton } from "../DialogFrame";
import { buildTagTable, filterTags, renamedMessage, type TagColor } from "./tagTable";
import { counted } from "../counted";

const BADGE: Record<TagColor, string> = {
  "electric-blue": "bg-electric-blue/20 text-electric-blue",
  emerald: "bg-emerald/20 text-emerald",
  sun: "bg-sun/20 text-sun",
  "electric-violet": "bg-electric-violet/25 text-violet-300",
  rose: "bg-rose-500/20 text-rose-400",
  orange: "bg-orange-500/20 text-orange-400",
  purple: "bg-purple-500/20 text-purple-400",
  cyan: "bg-cyan-500/20 text-cyan-400",
};

const localDate = (time: string) => new Date(time).toLocaleDateString();

const noteCalls = documentClient();
const taskCalls = taskClient();
const tagCalls = tagClient();

export function TagsScreen() {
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
  return (
    <div className="flex h-full flex-col overflow-hidden">
      <header className="flex flex-wrap items-end gap-4 border-b border-white/10 px-6 py-4">
        <div className="mr-auto">
          <h1 className="text-2xl font-semibold">Tags</h1>
          <p className="text-sm text-muted-foreground">{counted(table.length, "tag")} across documents and tasks</p>
        </div>
        <label className="relative w-72">
          <Search className="pointer-events-none absolute left-3 top-2.5 h-4 w-4 text-muted-foreground" aria-hidden />
          <input
            aria-label="Search tags"
            value={search}
            onChange={(event) => setSearch(event.target.value)}
            placeholder="Search tags..."
            className="w-full rounded-md border border-white/10 bg-black/40 py-2 pl-9 pr-3 text-sm outline-none focus:border-electric-blue/60"
          />
        </label>
      </header>
      {message ? <p className="mx-6 mt-3 rounded-md border border-white/10 bg-white/5 px-4 py-2 text-sm" role="status">{message}</p> : null}
      <div className="flex min-h-0 flex-1">
        <nav aria-label="Tags" className="w-72 shrink-0 overflow-auto border-r border-white/10 p-3">
          {shown.length === 0 ? <p className="py-8 text-center text-sm text-muted-foreground">{search !== "" ? "No tags found" : "No tags yet"}</p> : null}
          <ul className="flex flex-col gap-1">
            {shown.map((entry) => (
              <li key={entry.name}>
                <button
                  type="button"
                  aria-current={entry.name === selected ? "true" : undefined}
                  onClick={() => setSelected(entry.name)}
                  className={cn(
                    "flex w-full items-center gap-3 rounded-md px-3 py-2 text-left text-sm transition",
                    entry.name === selected ? "bg-electric-blue/15" : "hover:bg-white/5",
                  )}
                >
                  <span className={cn("flex h-7 w-7 shrink-0 items-center justify-center rounded-md", BADGE[entry.color])}>
                    <Hash className="h-4 w-4" aria-hidden />
                  </span>
                  <span className="min-w-0 flex-1">
                    <span className="block truncate">{entry.name}</span>
                    <span className="block text-xs text-muted-foreground">
                      {counted(entry.documents, "doc")}, {counted(entry.tasks, "task")}
                    </span>
                  </span>
                  <span className="text-xs text-muted-foreground">{entry.count}</span>
                </button>
              </li>
            ))}
          </ul>
        </nav>
        <div className="min-w-0 flex-1 overflow-auto p-6">
          {selected === null ? (
            <div className="flex h-full flex-col items-center justify-center gap-2 text-center">
              <Hash className="h-12 w-12 text-muted-foreground" aria-hidden />
              <h2 className="text-xl font-semibold">Select a tag</h2>
              <p className="text-sm text-muted-foreground">Choose a tag from the list to see all related items</p>
            </div>
          ) : (
            <div className="flex flex-col gap-5">
              <div className="flex items-start gap-3">
                <div className="mr-auto min-w-0">
                  <h2 className="truncate text-xl font-semibold">{selected}</h2>
                  <p className="text-sm text-muted-foreground">
                    {counted(tagNotes.length, "document")}, {counted(tagTasks.length, "task")}
                  </p>
                </div>
                <button
                  type="button"
                  onClick={() => {
                    setEditing(selected);
                    setEditText(selected);
                  }}
                  className={cn(plainButton, "flex items-center gap-1.5")}
                >
                  {busy ? <Loader2 className="h-4 w-4 animate-spin" aria-hidden /> : <Pencil className="h-4 w-4" aria-hidden />}
                  Rename
                </button>
              </div>
              {editing === selected ? (
                <div className="glass-card flex flex-col gap-3 rounded-lg border border-white/10 p-4">
                  <input
                    autoFocus
                    aria-label="New tag name"
                    placeholder="New tag name"
                    value={editText}
                    onChange={(event) => setEditText(event.target.value)}
                    onKeyDown={(event) => {
                      if (event.key === "Enter" && typed !== "") void rename(typed);
                      if (event.key === "Escape") setEditing(null);
                    }}
                    className={fieldClass}
                  />
                  <div className="flex flex-wrap gap-2">
                    <button type="button" disabled={busy || typed === ""} onClick={() => void rename(typed)} className={primaryButton}>
                      {busy ? "Renaming…" : "Rename"}
                    </button>
                    <button type="button" disabled={busy} onClick={() => void rename(null)} className="rounded-md border border-destructive/50 px-3 py-1.5 text-sm text-red-300 hover:bg-destructive/20 disabled:opacity-50">
                      Delete tag
                    </button>
                    <button type="button" onClick={() => setEditing(null)} className={plainButton}>
                      Cancel
                    </button>
                  </div>
                  <p className="text-xs text-muted-foreground">
                    Renaming updates every note and task. Renaming onto an existing tag merges the two; Delete removes it from every note without touching their text.
                  </p>
                </div>
              ) : null}
              {tagNotes.length > 0 ? (
                <section aria-label="Documents" className="flex flex-col gap-2">
                  <h3 className="text-sm font-medium text-muted-foreground">Documents</h3>
                  {tagNotes.map((note) => (
                    <button
                      key={note.id}
                      type="button"
                      onClick={() => navigate(`/documents/${note.id}`)}
                      className="glass-card flex items-center justify-between gap-3 rounded-md border border-white/10 px-4 py-2 text-left text-sm hover:border-electric-blue/50"
                    >
                      <span className="truncate">{note.title || "Untitled"}</span>
                      <span className="shrink-0 text-xs text-muted-foreground">Updated {localDate(note.updated_at)}</span>
                    </button>
                  ))}
                </section>
              ) : null}
              {tagTasks.length > 0 ? (
                <section aria-label="Tasks" className="flex flex-col gap-2">
                  <h3 className="text-sm font-medium text-muted-foreground">Tasks</h3>
                  {tagTasks.map((task) => (
                    <div key={task.id} className="glass-card flex items-center gap-3 rounded-md border border-white/10 px-4 py-2 text-sm">
                      {task.completed ? <CheckCircle2 className="h-4 w-4 text-emerald" aria-label="completed" /> : <Circle className="h-4 w-4 text-muted-foreground" aria-label="open" />}
                      <span className={cn("flex-1 truncate", task.completed && "text-muted-foreground line-through")}>{task.title}</span>
                      {task.due_date ? <span className="text-xs text-muted-foreground">Due {localDate(task.due_date)}</span> : null}
                    </div>
                  ))}
                </section>
              ) : null}
            </div>
          )}
        </div>
      </div>
    </div>
  );
}
