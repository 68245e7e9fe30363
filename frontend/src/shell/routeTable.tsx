// The main area's routes, each guarded by its feature. Screens not built yet
// hold their place with a placeholder.
import type { ReactNode } from "react";
import { NotePage } from "../notes/NotePage";
import { AllNotesScreen } from "../screens/allNotes/AllNotesScreen";
import { CollectionsScreen } from "../screens/collections/CollectionsScreen";
import { BookCreatorScreen } from "../screens/journals/BookCreatorScreen";
import { ScreenPlaceholder } from "../screens/ScreenPlaceholder";
import { TagsScreen } from "../screens/tags/TagsScreen";
import { TemplateGallery } from "../screens/templates/TemplateGallery";
import { TrashScreen } from "../screens/trash/TrashScreen";
import { VaultHealthScreen } from "../screens/vaultHealth/VaultHealthScreen";

export interface RouteEntry {
  path: string;
  feature: string;
  element: ReactNode;
}

const placeholder = (feature: string, title?: string) => <ScreenPlaceholder feature={feature} title={title} />;

export const routeTable: readonly RouteEntry[] = [
  { path: "/templates", feature: "documents", element: <TemplateGallery /> },
  { path: "/documents", feature: "documents", element: <TemplateGallery /> },
  { path: "/documents/:id", feature: "documents", element: <NotePage /> },
  { path: "/graph", feature: "graph", element: placeholder("graph") },
  { path: "/tasks", feature: "tasks", element: placeholder("tasks") },
  { path: "/daily", feature: "daily", element: placeholder("daily") },
  { path: "/collections", feature: "collections", element: <CollectionsScreen /> },
  { path: "/family-tree", feature: "family-tree", element: placeholder("family-tree") },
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
  { path: "/tags", feature: "tags", element: <TagsScreen /> },
  { path: "/trash", feature: "trash", element: <TrashScreen /> },
  { path: "/library", feature: "notes", element: <AllNotesScreen /> },
  { path: "/vault-health", feature: "health", element: <VaultHealthScreen /> },
];
