// What a quick capture can be, and how a captured text is stored: a task
// goes to the task list, every other kind becomes a new note holding the
// text as one block.
import { Bookmark, CheckSquare, FileText, Lightbulb, Target, type LucideIcon } from "lucide-react";
import { blockClient } from "../../backend/clients/blockClient";
import { documentClient } from "../../backend/clients/documentClient";
import { taskClient } from "../../backend/clients/taskClient";
import { cutToCodePoints } from "../../text/codePoints";
import type { Invoke } from "../../backend/invoke";
import { notePath } from "../../text/notePath";

export type CaptureType = "document" | "task" | "idea" | "bookmark" | "goal";

export interface CaptureKind {
  type: CaptureType;
  label: string;
  description: string;
  icon: LucideIcon;
  /** Classes of the icon square, and of the button while the kind is selected. */
  iconClass: string;
  selectedClass: string;
}

export const CAPTURE_KINDS: readonly CaptureKind[] = [
  {
    type: "document",
    label: "Quick Note",
    description: "Create a quick note",
    icon: FileText,
    iconClass: "bg-electric-blue/15 text-electric-blue",
    selectedClass: "border-electric-blue bg-electric-blue/10",
  },
  {
    type: "task",
    label: "Quick Task",
    description: "Add a task to your list",
    icon: CheckSquare,
    iconClass: "bg-emerald/15 text-emerald",
    selectedClass: "border-emerald bg-emerald/10",
  },
  {
    type: "idea",
    label: "Quick Idea",
    description: "Capture a brilliant idea",
    icon: Lightbulb,
    iconClass: "bg-sun/15 text-sun",
    selectedClass: "border-sun bg-sun/10",
  },
  {
    type: "bookmark",
    label: "Quick Bookmark",
    description: "Save a URL for later",
    icon: Bookmark,
    iconClass: "bg-electric-violet/15 text-electric-violet",
    selectedClass: "border-electric-violet bg-electric-violet/10",
  },
  {
    type: "goal",
    label: "Quick Goal",
    description: "Set a new goal",
    icon: Target,
    iconClass: "bg-rose-500/15 text-rose-400",
    selectedClass: "border-rose-500 bg-rose-500/10",
  },
];

/** How many characters of the text a captured note's title takes. */
export const CAPTURE_TITLE_LENGTH = 60;

/** The title of a note made from a captured text: its first 60 characters, never half a character. */
export const captureTitle = (text: string) => cutToCodePoints(text, CAPTURE_TITLE_LENGTH);

/**
 * Stores the trimmed text as the kind and answers where the window goes next.
 * A failing call rejects; a note whose block could not be made stays, empty.
 * `call` is the door to the back-end, the page's own when absent, as the clients take it.
 */
export async function saveCapture(type: CaptureType, typed: string, call?: Invoke): Promise<string> {
  const text = typed.trim();
  if (type === "task") {
    await taskClient(call).create({
      title: text,
      description: null,
      dueDate: null,
      documentId: null,
      priority: 0,
      tags: [],
    });
    return "/tasks";
  }
  const note = await documentClient(call).create(captureTitle(text), null, "");
  await blockClient(call).create(note.id, type === "idea" || type === "bookmark" ? "callout" : "text", text, 0);
  return notePath(note.id);
}
