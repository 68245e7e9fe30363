// The tags' call: renaming a tag (or removing it, with no new name) on every
// note and task that carries it. `call` is the door it goes through: the
// page's `invoke`, or a test's stand-in.
import { type Invoke, invoke } from "../invoke";

export function tagClient(call: Invoke = invoke) {
  return {
    rename: (from: string, to: string | null) => call("rename_tag", { from, to }),
  };
}
