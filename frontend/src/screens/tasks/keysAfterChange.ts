// After a change to a task list that is then read again (a task ticked or
// deleted), the keys stay with the task they were on: on its row's first
// control wherever the row now stands (a card ticked moves to Done), or, when
// the row left the list (deleted, or hidden by the filter), on the row after
// it, else the one before, else `fallback`. The page's body never keeps them.
import { useEffect, useRef } from "react";
import type { Task } from "../../backend/records";
import { focusIsLost } from "../../ui/focusReturn";
import { elementMarked } from "../../ui/focusWhenShown";

/** The first control (the done button) of a task's row or card. */
export const taskFirstControl = (id: string) => elementMarked("task", id)?.querySelector("button") ?? null;

/**
 * Answers `keep(task, row)`: called once the change of `task` was taken,
 * before the list is read again; `row` is the list the task stood in (the
 * column of a card), whose neighbours take the keys if the task leaves.
 */
export function useKeysAfterChange(tasks: readonly Task[], fallback: () => HTMLElement | null) {
  const order = useRef<string[] | null>(null);
  const fallbackRef = useRef(fallback);
  fallbackRef.current = fallback;
  useEffect(() => {
    const ids = order.current;
    order.current = null;
    // A row that stayed in place kept the keys itself.
    if (!ids || !focusIsLost()) return;
    (ids.map(taskFirstControl).find(Boolean) ?? fallbackRef.current())?.focus();
  }, [tasks]);
  return (task: Task, row: readonly Task[]) => {
    const place = row.findIndex((entry) => entry.id === task.id);
    order.current = [task.id, row[place + 1]?.id, row[place - 1]?.id].filter((id): id is string => Boolean(id));
  };
}
