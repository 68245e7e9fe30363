// The family-tree screen's message bar: what it shows, and the step that shows it.

/** A message of the message bar: the outcome of something done, or a warning. */
export interface Notice {
  text: string;
  tone: "success" | "warning";
}

/** Shows a message in the screen's message bar; a warning unless said otherwise. */
export type Notify = (text: string, tone?: Notice["tone"]) => void;
