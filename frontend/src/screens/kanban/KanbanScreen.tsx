// The tasks in three columns by state; dropping a card on a column changes
// its state and priority. The board loads the list again after each change.
import { ListTodo } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import { useNavigate } from "react-router-dom";
import { cn } from "../../text/cn";
import { taskClient } from "../../backend/clients/taskClient";
import type { Task } from "../../backend/records";
import { KanbanCard } from "./KanbanCard";
import { columnOf, dropChange, kanbanColumns, type ColumnId } from "./kanbanColumns";
import { changeThenReload } from "../tasks/changeThenReload";
import { useKeysAfterChange } from "../tasks/keysAfterChange";
import { screenHeading } from "../../ui/screenFocus";
import { counted } from "../../ui/counted";
import { elementMarked, focusWhenShown } from "../../ui/focusWhenShown";

const taskCalls = taskClient();

/** The column list of a card, once the card stands in `column`. */
function columnListOf(id: string, column: ColumnId): HTMLElement | null {
  const board = elementMarked("column", column);
  return (board && elementMarked("task", id, board)?.querySelector("select")) ?? null;
}

export function KanbanScreen() {
  const navigate = useNavigate();
  const [tasks, setTasks] = useState<Task[]>([]);
  const [dragged, setDragged] = useState<string | null>(null);
  const [over, setOver] = useState<ColumnId | null>(null);
  // The id of the card in flight, also for a drop whose drag data is empty.
  const draggedRef = useRef<string | null>(null);

  const load = useCallback(async () => {
    try {
      setTasks(await taskCalls.list(null));
    } catch (failure) {
      console.error("Failed to load tasks:", failure);
    }
  }, []);

  useEffect(() => {
    void load();
  }, [load]);

  const change = (send: () => Promise<unknown>, phrase: string) => changeThenReload(send, phrase, load);
  const keep = useKeysAfterChange(tasks, screenHeading);
  // A card ticked or deleted: once taken, the board is read again and the keys follow the card (keysAfterChange.ts).
  const changeCard = (task: Task, send: () => Promise<unknown>, phrase: string) =>
    changeThenReload(send, phrase, () => {
      keep(
        task,
        tasks.filter((entry) => columnOf(entry) === columnOf(task)),
      );
      return load();
    });

  const drop = (column: ColumnId, dataId: string) => {
    const id = dataId || draggedRef.current;
    draggedRef.current = null;
    setDragged(null);
    setOver(null);
    const task = tasks.find((candidate) => candidate.id === id);
    if (!task) return;
    const next = dropChange(task, column);
    if (!next) return;
    void change(() => taskCalls.update(task.id, next), "Failed to move task:");
  };

  // Chosen in the card's column list: the card moves to its column, and its
  // column list there keeps the keys, as it had them before the move.
  const moveByKeys = async (task: Task, column: ColumnId) => {
    const next = dropChange(task, column);
    if (!next) return;
    await change(() => taskCalls.update(task.id, next), "Failed to move task:");
    focusWhenShown(() => columnListOf(task.id, column));
  };

  return (
    <div className="flex h-full flex-col gap-6 overflow-auto p-8">
      <header className="flex items-center justify-between gap-4">
        <div>
          <h1 className="text-3xl font-bold">Kanban Board</h1>
          <p className="text-muted-foreground">
            {counted(tasks.length, "task")} across {counted(kanbanColumns.length, "column")}
          </p>
        </div>
        <button
          type="button"
          className="inline-flex items-center gap-2 rounded-md border px-4 py-2 text-sm hover:bg-white/10"
          onClick={() => navigate("/tasks")}
        >
          <ListTodo className="h-4 w-4" aria-hidden />
          View All Tasks
        </button>
      </header>

      <div className="grid flex-1 grid-cols-1 gap-4 md:grid-cols-3">
        {kanbanColumns.map((column) => {
          const cards = tasks.filter((task) => columnOf(task) === column.id);
          return (
            <section
              key={column.id}
              data-column={column.id}
              aria-label={column.title}
              className={cn(
                "glass-panel flex min-h-64 flex-col gap-3 rounded-lg border p-4",
                over === column.id && "border-electric-blue ring-2 ring-electric-blue/60",
              )}
              onDragOver={(event) => {
                event.preventDefault();
                event.dataTransfer.dropEffect = "move";
                if (over !== column.id) setOver(column.id);
              }}
              onDragLeave={(event) => {
                if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setOver(null);
              }}
              onDrop={(event) => {
                event.preventDefault();
                drop(column.id, event.dataTransfer.getData("text/plain"));
              }}
            >
              <h2 className="flex items-center gap-2 font-semibold">
                <span className="h-2.5 w-2.5 rounded-full" style={{ backgroundColor: column.colour }} aria-hidden />
                {column.title}
                <span
                  className="ml-auto rounded-full bg-white/10 px-2 text-xs text-muted-foreground"
                  data-testid="column-count"
                >
                  {cards.length}
                </span>
              </h2>
              {cards.length === 0 ? (
                <div className="flex flex-1 flex-col items-center justify-center gap-1 rounded-md border border-dashed p-6 text-center text-sm">
                  <p className="font-medium">No tasks yet</p>
                  <p className="text-xs text-muted-foreground">Drag tasks here or add them on the Tasks page</p>
                </div>
              ) : (
                <ul className="flex flex-col gap-2">
                  {cards.map((task) => (
                    <KanbanCard
                      key={task.id}
                      task={task}
                      dragging={dragged === task.id}
                      onDragStart={() => {
                        draggedRef.current = task.id;
                        setDragged(task.id);
                      }}
                      onDragEnd={() => {
                        setDragged(null);
                        setOver(null);
                      }}
                      onMove={(target) => void moveByKeys(task, target)}
                      onToggle={() =>
                        void changeCard(
                          task,
                          () => taskCalls.update(task.id, { completed: !task.completed }),
                          "Failed to toggle task:",
                        )
                      }
                      onDelete={() => void changeCard(task, () => taskCalls.delete(task.id), "Failed to delete task:")}
                    />
                  ))}
                </ul>
              )}
            </section>
          );
        })}
      </div>
    </div>
  );
}
