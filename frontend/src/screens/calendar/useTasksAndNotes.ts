// The calendar's and the timeline's one load: every task and every live
// note, asked for together when the screen opens. A failure is logged and
// leaves both lists empty.
import { useEffect, useState } from "react";
import { documentClient } from "../../backend/clients/documentClient";
import { taskClient } from "../../backend/clients/taskClient";
import type { Document, Task } from "../../backend/records";

const taskCalls = taskClient();
const noteCalls = documentClient();

export function useTasksAndNotes(failurePhrase: string): { tasks: Task[]; notes: Document[] } {
  const [lists, setLists] = useState<{ tasks: Task[]; notes: Document[] }>({ tasks: [], notes: [] });
  useEffect(() => {
    let current = true;
    Promise.all([taskCalls.list(null), noteCalls.list(null)]).then(
      ([tasks, notes]) => {
        if (current) setLists({ tasks, notes });
      },
      (failure) => console.error(failurePhrase, failure),
    );
    return () => {
      current = false;
    };
  }, [failurePhrase]);
  return lists;
}
