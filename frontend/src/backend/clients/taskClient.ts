// The tasks' calls, one back-end command each. `call` is the door they go
// through: the page's `invoke`, or a test's stand-in.
import type { CommandArgs } from "../commands";
import { type Invoke, invoke } from "../invoke";

export function taskClient(call: Invoke = invoke) {
  return {
    /** Every task, or only the done (true) or open (false) ones. */
    list: (completed?: boolean | null) => call("list_tasks", { completed }),
    create: (task: CommandArgs<"create_task">) => call("create_task", task),
    update: (id: string, changes: Omit<CommandArgs<"update_task">, "id">) => call("update_task", { id, ...changes }),
    delete: (id: string) => call("delete_task", { id }),
  };
}
