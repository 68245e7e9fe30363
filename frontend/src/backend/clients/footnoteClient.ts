// The footnotes' call: a note's footnotes as the back-end finds them. `call`
// is the door it goes through: the page's `invoke`, or a test's stand-in.
import { type Invoke, invoke } from "../invoke";

export function footnoteClient(call: Invoke = invoke) {
  return {
    report: (documentId: string) => call("get_document_footnotes", { documentId }),
  };
}
