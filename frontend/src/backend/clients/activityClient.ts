// The calls for what was written when: the writing activity of the last weeks
// and the notes of this day in earlier years; one back-end command each.
// `call` is the door they go through: the page's `invoke`, or a test's
// stand-in.
import { type Invoke, invoke } from "../invoke";

export function activityClient(call: Invoke = invoke) {
  return {
    writing: (weeks: number) => call("get_writing_activity", { weeks }),
    /** `month` 1 to 12. */
    onThisDay: (month: number, day: number) => call("list_on_this_day", { month, day }),
  };
}
