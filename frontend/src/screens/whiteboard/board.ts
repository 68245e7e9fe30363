// The whiteboard's model: its elements, hit testing, the undo history, zoom
// and pan, and the keys it answers. Pure functions; the screen holds the state.

export interface Point {
  x: number;
  y: number;
}

export type ElementType = "pen" | "eraser" | "rectangle" | "circle" | "text";
export type Tool = "select" | ElementType;
export type FillMode = "stroke" | "fill";

export interface BoardElement {
  id: string;
  type: ElementType;
  /** Every point of a stroke; two corners of a rectangle; centre and edge of a circle; a text's anchor. */
  points: Point[];
  color: string;
  strokeWidth: number;
  mode?: FillMode;
  text?: string;
}

export const CANVAS_WIDTH = 1920;
export const CANVAS_HEIGHT = 1080;
export const BOARD_BACKGROUND = "#1a1a2e";
export const SWATCHES = [
  "#00D9FF",
  "#FF00D9",
  "#00FF66",
  "#FF6600",
  "#FFFF00",
  "#FF0000",
  "#00FF00",
  "#0000FF",
  "#FF00FF",
  "#FFFFFF",
] as const;
export const WIDTHS = [1, 2, 3, 5, 8, 12] as const;
export const MIN_ZOOM = 0.25;
export const MAX_ZOOM = 4;
const WHEEL_FACTOR = 1.1;
export const ZOOM_STEP = 0.25;

/** Nine random base-36 characters. */
export function newElementId(random: () => number = Math.random): string {
  let id = "";
  while (id.length < 9) id += Math.floor(random() * 36).toString(36);
  return id;
}

export interface Box {
  minX: number;
  minY: number;
  maxX: number;
  maxY: number;
}

/** The smallest box around the element's points. */
export function boundsOf(element: BoardElement): Box {
  const xs = element.points.map((p) => p.x);
  const ys = element.points.map((p) => p.y);
  return { minX: Math.min(...xs), minY: Math.min(...ys), maxX: Math.max(...xs), maxY: Math.max(...ys) };
}

/** The id of the first element, in drawing order, whose box holds the point (edges included). */
export function elementAt(elements: readonly BoardElement[], point: Point): string | null {
  for (const element of elements) {
    if (element.points.length === 0) continue;
    const box = boundsOf(element);
    if (point.x >= box.minX && point.x <= box.maxX && point.y >= box.minY && point.y <= box.maxY) return element.id;
  }
  return null;
}

/** A finished element joins the board; a shape pressed without a drag has no size and adds nothing. */
export function isWorthKeeping(element: BoardElement): boolean {
  return !((element.type === "rectangle" || element.type === "circle") && element.points.length < 2);
}

/** The drawn element extended by a mouse move: strokes gain the point, shapes take it as their second. */
export function extendElement(element: BoardElement, point: Point): BoardElement {
  if (element.type === "pen" || element.type === "eraser") return { ...element, points: [...element.points, point] };
  if (element.type === "rectangle" || element.type === "circle")
    return { ...element, points: [element.points[0] ?? point, point] };
  return element;
}

export function circleRadius(element: BoardElement): number {
  const [centre, edge] = element.points;
  return centre && edge ? Math.hypot(edge.x - centre.x, edge.y - centre.y) : 0;
}

export interface History {
  entries: ReadonlyArray<readonly BoardElement[]>;
  index: number;
}

export const emptyHistory: History = { entries: [[]], index: 0 };

/** Records a list: entries after the current one are dropped, the list becomes the current entry. */
export function recordList(history: History, list: readonly BoardElement[]): History {
  return { entries: [...history.entries.slice(0, history.index + 1), list], index: history.index + 1 };
}

export const canUndo = (history: History) => history.index > 0;
export const canRedo = (history: History) => history.index < history.entries.length - 1;
export const undo = (history: History): History =>
  canUndo(history) ? { ...history, index: history.index - 1 } : history;
export const redo = (history: History): History =>
  canRedo(history) ? { ...history, index: history.index + 1 } : history;
export const currentList = (history: History): readonly BoardElement[] => history.entries[history.index] ?? [];

const clampZoom = (zoom: number) => Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, zoom));

export interface View {
  zoom: number;
  pan: Point;
}

/** The canvas point under a screen position, given where the moved and scaled canvas lies. */
export function canvasPoint(client: Point, canvasTopLeft: Point, zoom: number): Point {
  return { x: (client.x - canvasTopLeft.x) / zoom, y: (client.y - canvasTopLeft.y) / zoom };
}

/** One wheel notch over a canvas point: in by 1.1 towards the user, out the other way, the point kept under the pointer. */
export function wheelZoom(view: View, under: Point, deltaY: number): View {
  if (deltaY === 0) return view;
  const zoom = clampZoom(deltaY < 0 ? view.zoom * WHEEL_FACTOR : view.zoom / WHEEL_FACTOR);
  if (zoom === view.zoom) return view;
  return { zoom, pan: { x: view.pan.x + under.x * (view.zoom - zoom), y: view.pan.y + under.y * (view.zoom - zoom) } };
}

/** The zoom buttons: a step of 0.25, the pan left where it is. */
export const stepZoom = (zoom: number, direction: 1 | -1) => clampZoom(zoom + direction * ZOOM_STEP);

export type BoardKey = "undo" | "redo" | "delete";

/** What a key press means to the board: only with Ctrl or Cmd held. */
export function boardKeyFor(press: {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
}): BoardKey | null {
  if (!press.ctrlKey && !press.metaKey) return null;
  const key = press.key.toLowerCase();
  if (key === "z") return press.shiftKey ? "redo" : "undo";
  if (key === "y") return "redo";
  if (press.key === "Delete" || press.key === "Backspace") return "delete";
  return null;
}
