// The feature catalogue and the pure profile functions that gate the page.
// The page's gate is a convenience; the back-end checks every call itself.
import {
  BookOpen,
  Bot,
  Brain,
  CalendarDays,
  CalendarRange,
  CheckSquare,
  Clock,
  Database,
  FileText,
  Files,
  GitGraph,
  LayoutDashboard,
  LayoutGrid,
  Library,
  MessageCircle,
  Palette,
  Search,
  ShieldCheck,
  Tag,
  Trash2,
  TreePine,
  type LucideIcon,
} from "lucide-react";
import type { Profile } from "../backend/records";

export type Accent =
  | "electric-blue"
  | "electric-violet"
  | "emerald"
  | "sun"
  | "destructive"
  | "teal"
  | "yellow"
  | "orange-palette"
  | "orange"
  | "pink"
  | "purple"
  | "discord";

export interface Feature {
  id: string;
  label: string;
  path: string;
  icon: LucideIcon;
  description: string;
  accent: Accent;
}

export const featureCatalogue: readonly Feature[] = [
  {
    id: "dashboard",
    label: "Dashboard",
    path: "/dashboard",
    icon: LayoutDashboard,
    description: "The writing streak, recent notes and the day at a glance.",
    accent: "electric-blue",
  },
  {
    id: "documents",
    label: "All Documents",
    path: "/documents",
    icon: FileText,
    description: "Every note in the vault, with folders and templates.",
    accent: "electric-blue",
  },
  {
    id: "search",
    label: "Search",
    path: "/search",
    icon: Search,
    description: "Full-text and semantic search across the whole vault.",
    accent: "electric-blue",
  },
  {
    id: "tags",
    label: "Tags",
    path: "/tags",
    icon: Tag,
    description: "All tags, with the notes behind each one.",
    accent: "sun",
  },
  {
    id: "daily",
    label: "Daily Notes",
    path: "/daily",
    icon: CalendarDays,
    description: "One page per day, ready when the day starts.",
    accent: "electric-blue",
  },
  {
    id: "trash",
    label: "Trash",
    path: "/trash",
    icon: Trash2,
    description: "Deleted notes, restorable until the trash is emptied.",
    accent: "destructive",
  },
  {
    id: "graph",
    label: "Graph View",
    path: "/graph",
    icon: GitGraph,
    description: "The vault as a map of links, filterable by folder, tag or distance.",
    accent: "electric-violet",
  },
  {
    id: "health",
    label: "Vault Health",
    path: "/vault-health",
    icon: ShieldCheck,
    description: "Orphan notes, broken links and duplicates that want fixing.",
    accent: "emerald",
  },
  {
    id: "notes",
    label: "All notes",
    path: "/library",
    icon: Files,
    description: "The flat shelf of notes, sorted and filterable.",
    accent: "emerald",
  },
  {
    id: "collections",
    label: "Collections",
    path: "/collections",
    icon: Database,
    description: "Database-style collections with properties and rows.",
    accent: "electric-blue",
  },
  {
    id: "family-tree",
    label: "Family Tree",
    path: "/family-tree",
    icon: TreePine,
    description: "People, families, facts and sources on a chart, with GEDCOM import and export.",
    accent: "emerald",
  },
  {
    id: "tasks",
    label: "Tasks",
    path: "/tasks",
    icon: CheckSquare,
    description: "Every task in the vault, with due dates and status.",
    accent: "emerald",
  },
  {
    id: "timeline",
    label: "Timeline",
    path: "/timeline",
    icon: Clock,
    description: "Notes and tasks in the order they happened.",
    accent: "teal",
  },
  {
    id: "ask",
    label: "Ask your notes",
    path: "/ask",
    icon: Brain,
    description: "Questions answered from your own notes by a local model.",
    accent: "electric-violet",
  },
  {
    id: "kanban",
    label: "Kanban",
    path: "/kanban",
    icon: LayoutGrid,
    description: "Tasks as cards on a board, dragged between columns.",
    accent: "yellow",
  },
  {
    id: "calendar",
    label: "Calendar",
    path: "/calendar",
    icon: CalendarRange,
    description: "A month of notes and tasks, linked back to the source.",
    accent: "orange-palette",
  },
  {
    id: "whiteboard",
    label: "Whiteboard",
    path: "/whiteboard",
    icon: Palette,
    description: "A free canvas for sketching ideas next to the notes.",
    accent: "pink",
  },
  {
    id: "reading",
    label: "The Library",
    path: "/reading",
    icon: Library,
    description: "The bookshelf of imported books, with the reader and read-aloud.",
    accent: "orange",
  },
  {
    id: "book-creator",
    label: "Book Creator",
    path: "/book-creator",
    icon: BookOpen,
    description: "Build a book out of notes and export it.",
    accent: "purple",
  },
  {
    id: "agents",
    label: "Agents",
    path: "/agents",
    icon: Bot,
    description: "Local assistants with their own prompts and models.",
    accent: "electric-blue",
  },
  {
    id: "discord",
    label: "Discord",
    path: "/discord",
    icon: MessageCircle,
    description: "Send notes to a Discord channel through a relay bot.",
    accent: "discord",
  },
];

export const allFeatureIds: readonly string[] = featureCatalogue.map((feature) => feature.id);

export function featureById(id: string): Feature | undefined {
  return featureCatalogue.find((feature) => feature.id === id);
}

export function isAdmin(profile: Profile | null): boolean {
  return profile?.role === "admin";
}

export function allowedFeatureIds(profile: Profile | null): Set<string> {
  if (!profile) return new Set();
  if (!Array.isArray(profile.features)) return new Set(allFeatureIds);
  const chosen = new Set(profile.features);
  return new Set(allFeatureIds.filter((id) => chosen.has(id)));
}

export function hasFeature(profile: Profile | null, featureId: string): boolean {
  return allowedFeatureIds(profile).has(featureId);
}

export function visibleFeatures(profile: Profile | null): Feature[] {
  const allowed = allowedFeatureIds(profile);
  return featureCatalogue.filter((feature) => allowed.has(feature.id));
}
