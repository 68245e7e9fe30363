// The palette's entries: a few actions, a few screens and every loaded note,
// in the base order that settles ties of the ranking.
import {
  Calendar,
  CheckSquare,
  Database,
  File,
  Folder,
  GitGraph,
  Plus,
  Shuffle,
  Star,
  type LucideIcon,
} from "lucide-react";
import { notePath } from "../../text/notePath";
import type { Document } from "../../backend/records";
import { noteTitle } from "../../text/noteTitle";
import { pickRandom } from "./paletteScoring";
import { formatLocalDate } from "../../text/localDates";

export type PaletteItemType = "action" | "nav" | "doc";

export interface PaletteItem {
  type: PaletteItemType;
  id: string;
  label: string;
  icon: LucideIcon;
  subtitle?: string;
  keywords?: readonly string[];
  run(): void | Promise<void>;
}

/** What the entries act through. */
export interface PaletteActions {
  documents: readonly Document[];
  navigate(path: string): void;
  close(): void;
  createDocument(title: string): Promise<Document | null>;
  createFolder(name: string): Promise<unknown>;
  askText(question: string): string | null;
}

const SCREENS: ReadonlyArray<{ id: string; label: string; icon: LucideIcon; path: string }> = [
  { id: "daily", label: "Daily Notes", icon: Calendar, path: "/daily" },
  { id: "graph", label: "Graph View", icon: GitGraph, path: "/graph" },
  { id: "collections", label: "Collections", icon: Database, path: "/collections" },
  { id: "tasks", label: "Tasks", icon: CheckSquare, path: "/tasks" },
  { id: "favorites", label: "Favorites", icon: Star, path: "/documents" },
  { id: "reading", label: "Reading List", icon: File, path: "/reading" },
];

/** The note's last change as a local date text. */
function changedOn(updatedAt: string): string {
  return formatLocalDate(updatedAt);
}

export function paletteItems(actions: PaletteActions): PaletteItem[] {
  const { navigate, close } = actions;
  const go = (path: string) => {
    navigate(path);
    close();
  };
  return [
    {
      type: "action",
      id: "new-doc",
      label: "New Document",
      icon: Plus,
      run: async () => {
        // A failed creation is logged by the store; the palette then stays open.
        const note = await actions.createDocument("Untitled");
        if (note) go(notePath(note.id));
      },
    },
    {
      type: "action",
      id: "new-folder",
      label: "New Folder",
      icon: Folder,
      run: async () => {
        const name = actions.askText("Folder name")?.trim() ?? "";
        close();
        if (name !== "") await actions.createFolder(name);
      },
    },
    {
      type: "action",
      id: "random-note",
      label: "Random Note",
      icon: Shuffle,
      run: () => {
        const note = pickRandom(actions.documents);
        if (note) go(notePath(note.id));
      },
    },
    ...SCREENS.map((screen): PaletteItem => ({
      type: "nav",
      id: screen.id,
      label: screen.label,
      icon: screen.icon,
      run: () => go(screen.path),
    })),
    ...actions.documents.map((note): PaletteItem => ({
      type: "doc",
      id: note.id,
      label: noteTitle(note),
      icon: note.is_favorite ? Star : File,
      subtitle: changedOn(note.updated_at),
      run: () => go(notePath(note.id)),
    })),
  ];
}
