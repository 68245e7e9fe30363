// The vault health's call: its figures and its broken links, orphan, empty
// and duplicate-titled notes. `call` is the door it goes through: the page's
// `invoke`, or a test's stand-in.
import { type Invoke, invoke } from "../invoke";

export function vaultHealthClient(call: Invoke = invoke) {
  return {
    report: () => call("get_vault_health"),
  };
}
