// The main area's routes, each guarded by its feature. The dashboard and the
// note page are in the page's first load (one of them is the first screen
// after sign-in); every other screen is loaded when it is first opened.
import type { ReactNode } from "react";
import { lazyScreen } from "./lazyScreen";
import { askFirstRows } from "../screens/allNotes/firstRows";
import { NotePage } from "../notes/NotePage";
import { Dashboard } from "../screens/dashboard/Dashboard";

export interface RouteEntry {
  path: string;
  feature: string;
  element: ReactNode;
}

// One screen behind two addresses: loaded once, drawn by either.
const templateGallery = lazyScreen(
  () => import("../screens/templates/TemplateGallery"),
  (m) => m.TemplateGallery,
);

export const routeTable: readonly RouteEntry[] = [
  { path: "/templates", feature: "documents", element: templateGallery },
  { path: "/documents", feature: "documents", element: templateGallery },
  { path: "/documents/:id", feature: "documents", element: <NotePage /> },
  {
    path: "/graph",
    feature: "graph",
    element: lazyScreen(
      () => import("../screens/graph/GraphScreen"),
      (m) => m.GraphScreen,
    ),
  },
  {
    path: "/tasks",
    feature: "tasks",
    element: lazyScreen(
      () => import("../screens/tasks/TasksScreen"),
      (m) => m.TasksScreen,
    ),
  },
  {
    path: "/daily",
    feature: "daily",
    element: lazyScreen(
      () => import("../screens/daily/DailyNotesScreen"),
      (m) => m.DailyNotesScreen,
    ),
  },
  {
    path: "/collections",
    feature: "collections",
    element: lazyScreen(
      () => import("../screens/collections/CollectionsScreen"),
      (m) => m.CollectionsScreen,
    ),
  },
  {
    path: "/family-tree",
    feature: "family-tree",
    element: lazyScreen(
      () => import("../screens/familyTree/FamilyTreeScreen"),
      (m) => m.FamilyTreeScreen,
    ),
  },
  {
    path: "/reading",
    feature: "reading",
    element: lazyScreen(
      () => import("../library/shelf/BookshelfScreen"),
      (m) => m.BookshelfScreen,
    ),
  },
  {
    path: "/search",
    feature: "search",
    element: lazyScreen(
      () => import("../screens/search/SearchScreen"),
      (m) => m.SearchScreen,
    ),
  },
  {
    path: "/ask",
    feature: "ask",
    element: lazyScreen(
      () => import("../screens/ask/AskScreen"),
      (m) => m.AskScreen,
    ),
  },
  {
    path: "/book-creator",
    feature: "book-creator",
    element: lazyScreen(
      () => import("../screens/journals/BookCreatorScreen"),
      (m) => m.BookCreatorScreen,
    ),
  },
  {
    path: "/whiteboard",
    feature: "whiteboard",
    element: lazyScreen(
      () => import("../screens/whiteboard/WhiteboardScreen"),
      (m) => m.WhiteboardScreen,
    ),
  },
  {
    path: "/calendar",
    feature: "calendar",
    element: lazyScreen(
      () => import("../screens/calendar/CalendarScreen"),
      (m) => m.CalendarScreen,
    ),
  },
  {
    path: "/kanban",
    feature: "kanban",
    element: lazyScreen(
      () => import("../screens/kanban/KanbanScreen"),
      (m) => m.KanbanScreen,
    ),
  },
  {
    path: "/timeline",
    feature: "timeline",
    element: lazyScreen(
      () => import("../screens/timeline/TimelineScreen"),
      (m) => m.TimelineScreen,
    ),
  },
  { path: "/dashboard", feature: "dashboard", element: <Dashboard /> },
  {
    path: "/agents",
    feature: "agents",
    element: lazyScreen(
      () => import("../screens/agents/AgentsScreen"),
      (m) => m.AgentsScreen,
    ),
  },
  {
    path: "/discord",
    feature: "discord",
    element: lazyScreen(
      () => import("../screens/discord/DiscordScreen"),
      (m) => m.DiscordScreen,
    ),
  },
  {
    path: "/tags",
    feature: "tags",
    element: lazyScreen(
      () => import("../screens/tags/TagsScreen"),
      (m) => m.TagsScreen,
    ),
  },
  {
    path: "/trash",
    feature: "trash",
    element: lazyScreen(
      () => import("../screens/trash/TrashScreen"),
      (m) => m.TrashScreen,
    ),
  },
  {
    path: "/library",
    feature: "notes",
    // Its first rows are asked for while its code loads, before the sidebar asks for the whole list.
    element: lazyScreen(
      () => {
        askFirstRows();
        return import("../screens/allNotes/AllNotesScreen");
      },
      (m) => m.AllNotesScreen,
    ),
  },
  {
    path: "/vault-health",
    feature: "health",
    element: lazyScreen(
      () => import("../screens/vaultHealth/VaultHealthScreen"),
      (m) => m.VaultHealthScreen,
    ),
  },
];
