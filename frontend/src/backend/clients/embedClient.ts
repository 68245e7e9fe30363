// The embeds' call: the note (and heading) an embed's target names, with
// the blocks it shows, or that it names nothing. `call` is the door it goes
// through: the page's `invoke`, or a test's stand-in.
import { type Invoke, invoke } from "../invoke";

export function embedClient(call: Invoke = invoke) {
  return {
    resolve: (target: string) => call("resolve_embed", { target }),
  };
}
