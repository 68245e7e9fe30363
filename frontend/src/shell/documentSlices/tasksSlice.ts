// The tasks.
import type { Task } from "../records";
import { failureRules } from "./failureRules";
import { now, type Slice } from "./slice";

export interface TaskOptions {
  description?: string | null;
  due_date?: string | null;
  document_id?: string | null;
  priority?: number;
  tags?: string[];
}

export interface TaskActions {
  loadTasks(completed?: boolean): Promise<void>;
  createTask(title: string, options?: TaskOptions): Promise<Task | null>;
  completeTask(id: string, completed: boolean): Promise<void>;
  deleteTask(id: string): Promise<void>;
}

export const tasksSlice: Slice<TaskActions> = ({ call }) => (set) => {
  const attempt = failureRules(set);
  return {
    loadTasks: (completed) =>
      attempt("logged", "Failed to load tasks:", async () => {
        const tasks = await call("list_tasks", { completed });
        set({ tasks });
      }),

    createTask: (title, options = {}) =>
      attempt(
        "logged",
        "Failed to create task:",
        async () => {
          const task = await call("create_task", {
            title,
            description: options.description,
            dueDate: options.due_date,
            documentId: options.document_id,
            priority: options.priority ?? 0,
            tags: options.tags ?? [],
          });
          set((state) => ({ tasks: [...state.tasks, task] }));
          return task;
        },
        () => null,
      ),

    completeTask: (id, completed) =>
      attempt("logged", "Failed to complete task:", async () => {
        await call("update_task", { id, completed });
        set((state) => ({
          tasks: state.tasks.map((task) => {
            if (task.id !== id) return task;
            const { completed_at: _dropped, ...rest } = task;
            return completed ? { ...rest, completed, completed_at: now() } : { ...rest, completed };
          }),
        }));
      }),

    deleteTask: (id) =>
      attempt("logged", "Failed to delete task:", async () => {
        await call("delete_task", { id });
        set((state) => ({ tasks: state.tasks.filter((task) => task.id !== id) }));
      }),
  };
};
