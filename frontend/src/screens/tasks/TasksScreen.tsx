// Every task of the vault in one list, filtered to all, open or done tasks,
// with a form for a new one. The screen keeps its own copy of the list and
// loads it again after every change it makes.
import { CheckSquare, Plus } from "lucide-react";
import { useCallback, useEffect, useState } from "react";
import { cn } from "../../text/cn";
import { taskClient } from "../../backend/clients/taskClient";
import type { Task } from "../../backend/records";
import { EMPTY_DRAFT, TaskForm, type TaskDraft } from "./TaskForm";
import { TaskRow } from "./TaskRow";
import { changeThenReload } from "./changeThenReload";
import { taskFirstControl, useKeysAfterChange } from "./keysAfterChange";
import { Button } from "../../ui/Button";
import { focusWhenShown } from "../../ui/focusWhenShown";

export type TaskFilter = "all" | "active" | "completed";
const FILTERS: readonly TaskFilter[] = ["all", "active", "completed"];

const completedOnly = (filter: TaskFilter) => (filter === "all" ? undefined : filter === "completed");
const taskCalls = taskClient();
const filterLabel = (filter: TaskFilter) =>
  (filter === "all" ? "✨ " : "") + filter[0]!.toUpperCase() + filter.slice(1);

const newTaskButton = () => document.querySelector<HTMLElement>("[data-new-task]");

export function TasksScreen() {
  const [tasks, setTasks] = useState<Task[]>([]);
  const [filter, setFilter] = useState<TaskFilter>("all");
  const [formOpen, setFormOpen] = useState(false);
  const [draft, setDraft] = useState<TaskDraft>(EMPTY_DRAFT);

  /** Reads the list again; answers it, or null when it could not be read. */
  const load = useCallback(async () => {
    try {
      const listed = await taskCalls.list(completedOnly(filter));
      setTasks(listed);
      return listed;
    } catch (failure) {
      console.error("Failed to load tasks:", failure);
      return null;
    }
  }, [filter]);

  useEffect(() => {
    void load();
  }, [load]);

  const add = async () => {
    const title = draft.title.trim();
    if (!title) return;
    let created: Task;
    try {
      created = await taskCalls.create({
        title,
        description: draft.description === "" ? null : draft.description,
        dueDate: draft.dueDate === "" ? null : draft.dueDate,
        documentId: null,
        priority: draft.priority,
        tags: [],
      });
    } catch (failure) {
      console.error("Failed to create task:", failure);
      return;
    }
    setDraft(EMPTY_DRAFT);
    setFormOpen(false);
    const listed = await load();
    // The new task takes the keys once drawn; one the list read again leaves out (the filter hides
    // it) leaves them with New Task at once, rather than after a search for a row that never comes.
    const shown = listed?.some((entry) => entry.id === created.id) ?? false;
    focusWhenShown(() => taskFirstControl(created.id), newTaskButton, shown ? undefined : 0);
  };

  const closeForm = () => {
    setFormOpen(false);
    focusWhenShown(newTaskButton);
  };

  const keep = useKeysAfterChange(tasks, newTaskButton);
  // A change of `task`; once taken, the list is read again and the keys follow the task (keysAfterChange.ts).
  const change = (task: Task, send: () => Promise<unknown>, phrase: string) =>
    changeThenReload(send, phrase, () => {
      keep(task, tasks);
      return load();
    });

  const toggle = (task: Task) =>
    change(task, () => taskCalls.update(task.id, { completed: !task.completed }), "Failed to complete task:");
  const remove = (task: Task) => {
    if (!window.confirm("Delete this task?")) return;
    void change(task, () => taskCalls.delete(task.id), "Failed to delete task:");
  };

  const open = tasks.filter((task) => !task.completed).length;
  return (
    <div className="mx-auto flex h-full max-w-4xl flex-col gap-5 overflow-auto p-8">
      <header className="flex items-center justify-between gap-4">
        <div>
          <h1 className="text-3xl font-bold">Tasks</h1>
          <p className="text-sm text-muted-foreground" data-testid="task-counts">
            {open} active · {tasks.length - open} completed
          </p>
        </div>
        <Button
          look="primary"
          size="large"
          className="inline-flex items-center gap-2 font-medium"
          data-new-task=""
          onClick={() => setFormOpen(true)}
        >
          <Plus className="h-4 w-4" aria-hidden />
          New Task
        </Button>
      </header>

      <div className="flex gap-2" role="group" aria-label="Show tasks">
        {FILTERS.map((id) => (
          <button
            key={id}
            type="button"
            aria-pressed={filter === id}
            className={cn(
              "rounded-md px-3 py-1.5 text-sm",
              filter === id ? "bg-electric-blue/20 text-electric-blue" : "text-muted-foreground hover:bg-white/10",
            )}
            onClick={() => setFilter(id)}
          >
            {filterLabel(id)}
          </button>
        ))}
      </div>

      {formOpen ? <TaskForm draft={draft} onChange={setDraft} onAdd={() => void add()} onClose={closeForm} /> : null}

      {tasks.length === 0 ? (
        <div className="flex flex-col items-center gap-2 py-16 text-center">
          <CheckSquare className="h-12 w-12 text-muted-foreground" aria-hidden />
          <p className="text-lg font-medium">No tasks yet</p>
          <p className="text-sm text-muted-foreground">Create your first task to get started</p>
          <button
            type="button"
            className="mt-2 rounded-md border px-4 py-2 text-sm hover:bg-white/10"
            onClick={() => setFormOpen(true)}
          >
            Create your first task
          </button>
        </div>
      ) : (
        <ul className="flex flex-col gap-2" aria-label="Tasks">
          {tasks.map((task) => (
            <TaskRow key={task.id} task={task} onToggle={() => void toggle(task)} onDelete={() => remove(task)} />
          ))}
        </ul>
      )}
    </div>
  );
}
