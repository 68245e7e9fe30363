// The main area's routes, each guarded by its feature. Screens not built yet
// hold their place with a placeholder.
import type { ReactNode } from "react";
import { NotePage } from "../notes/NotePage";
import { FamilyTreeScreen } from "../screens/familyTree/FamilyTreeScreen";
import { BookCreatorScreen } from "../screens/journals/BookCreatorScreen";
import { ScreenPlaceholder } from "../screens/ScreenPlaceholder";

export interface RouteEntry {
  path: string;
  feature: string;
  element: ReactNode;
}

const placeholder = (feature: string, title?: string) => <ScreenPlaceholder feature={feature} title={title} />;

export const routeTable: readonly RouteEntry[] = [
  { path: "/templates", feature: "documents", element: placeholder("documents", "Templates") },
  { path: "/documents", feature: "documents", element: placeholder("documents") },
  { path: "/documents/:id", feature: "documents", element: <NotePage /> },
  { path: "/graph", feature: "graph", element: placeholder("graph") },
  { path: "/tasks", feature: "tasks", element: placeholder("tasks") },
  { path: "/daily", feature: "daily", element: placeholder("daily") },
  { path: "/collections", feature: "collections", element: placeholder("collections") },
  { path: "/family-tree", feature: "family-tree", element: <FamilyTreeScreen /> },
  { path: "/reading", feature: "reading", element: placeholder("reading") },
  { path: "/search", feature: "search", element: placeholder("search") },
  { path: "/ask", feature: "ask", element: placeholder("ask") },
  { path: "/book-creator", feature: "book-creator", element: <BookCreatorScreen /> },
  { path: "/whiteboard", feature: "whiteboard", element: placeholder("whiteboard") },
  { path: "/calendar", feature: "calendar", element: placeholder("calendar") },
  { path: "/kanban", feature: "kanban", element: placeholder("kanban") },
  { path: "/timeline", feature: "timeline", element: placeholder("timeline") },
  { path: "/dashboard", feature: "dashboard", element: placeholder("dashboard") },
  { path: "/agents", feature: "agents", element: placeholder("agents") },
  { path: "/discord", feature: "discord", element: placeholder("discord") },
  { path: "/tags", feature: "tags", element: placeholder("tags") },
  { path: "/trash", feature: "trash", element: placeholder("trash") },
  { path: "/library", feature: "notes", element: placeholder("notes") },
  { path: "/vault-health", feature: "health", element: placeholder("health") },
];
