// The main area's routes, each guarded by its feature.
import type { ReactNode } from "react";
import { BookshelfScreen } from "../library/shelf/BookshelfScreen";
import { NotePage } from "../notes/NotePage";
import { AgentsScreen } from "../screens/agents/AgentsScreen";
import { AllNotesScreen } from "../screens/allNotes/AllNotesScreen";
import { AskScreen } from "../screens/ask/AskScreen";
import { CalendarScreen } from "../screens/calendar/CalendarScreen";
import { CollectionsScreen } from "../screens/collections/CollectionsScreen";
import { DailyNotesScreen } from "../screens/daily/DailyNotesScreen";
import { Dashboard } from "../screens/dashboard/Dashboard";
import { DiscordScreen } from "../screens/discord/DiscordScreen";
import { FamilyTreeScreen } from "../screens/familyTree/FamilyTreeScreen";
import { GraphScreen } from "../screens/graph/GraphScreen";
import { BookCreatorScreen } from "../screens/journals/BookCreatorScreen";
import { KanbanScreen } from "../screens/kanban/KanbanScreen";
import { SearchScreen } from "../screens/search/SearchScreen";
import { TagsScreen } from "../screens/tags/TagsScreen";
import { TasksScreen } from "../screens/tasks/TasksScreen";
import { TemplateGallery } from "../screens/templates/TemplateGallery";
import { TimelineScreen } from "../screens/timeline/TimelineScreen";
import { TrashScreen } from "../screens/trash/TrashScreen";
import { VaultHealthScreen } from "../screens/vaultHealth/VaultHealthScreen";
import { WhiteboardScreen } from "../screens/whiteboard/WhiteboardScreen";

export interface RouteEntry {
  path: string;
  feature: string;
  element: ReactNode;
}

export const routeTable: readonly RouteEntry[] = [
  { path: "/templates", feature: "documents", element: <TemplateGallery /> },
  { path: "/documents", feature: "documents", element: <TemplateGallery /> },
  { path: "/documents/:id", feature: "documents", element: <NotePage /> },
  { path: "/graph", feature: "graph", element: <GraphScreen /> },
  { path: "/tasks", feature: "tasks", element: <TasksScreen /> },
  { path: "/daily", feature: "daily", element: <DailyNotesScreen /> },
  { path: "/collections", feature: "collections", element: <CollectionsScreen /> },
  { path: "/family-tree", feature: "family-tree", element: <FamilyTreeScreen /> },
  { path: "/reading", feature: "reading", element: <BookshelfScreen /> },
  { path: "/search", feature: "search", element: <SearchScreen /> },
  { path: "/ask", feature: "ask", element: <AskScreen /> },
  { path: "/book-creator", feature: "book-creator", element: <BookCreatorScreen /> },
  { path: "/whiteboard", feature: "whiteboard", element: <WhiteboardScreen /> },
  { path: "/calendar", feature: "calendar", element: <CalendarScreen /> },
  { path: "/kanban", feature: "kanban", element: <KanbanScreen /> },
  { path: "/timeline", feature: "timeline", element: <TimelineScreen /> },
  { path: "/dashboard", feature: "dashboard", element: <Dashboard /> },
  { path: "/agents", feature: "agents", element: <AgentsScreen /> },
  { path: "/discord", feature: "discord", element: <DiscordScreen /> },
  { path: "/tags", feature: "tags", element: <TagsScreen /> },
  { path: "/trash", feature: "trash", element: <TrashScreen /> },
  { path: "/library", feature: "notes", element: <AllNotesScreen /> },
  { path: "/vault-health", feature: "health", element: <VaultHealthScreen /> },
];
