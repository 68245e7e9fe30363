// The whiteboard's state: the drawn elements with their undo history, the
// element being drawn, the tool and its colour, width and fill, the chosen
// element, the view (zoom and pan) and the text field; with the mouse, wheel
// and key handling that change them.
import { useEffect, useRef, useState, type MouseEvent as ReactMouseEvent } from "react";
import { offerDownload } from "../../webView/offerDownload";
import {
  boardKeyFor,
  canvasPoint,
  currentList,
  elementAt,
  emptyHistory,
  extendElement,
  isWorthKeeping,
  newElementId,
  recordList,
  redo,
  undo,
  wheelZoom,
  type BoardElement,
  type FillMode,
  type History,
  type Point,
  type Tool,
  type View,
} from "./board";
import { drawBoard } from "./drawBoard";

export interface TextInput {
  /** The text's anchor on the canvas. */
  at: Point;
  /** The click's place in the window, which the field is shown beside. */
  screen: Point;
  text: string;
}

export function useWhiteboard() {
  const canvas = useRef<HTMLCanvasElement>(null);
  const [history, setHistory] = useState<History>(emptyHistory);
  const [drawing, setDrawing] = useState<BoardElement | null>(null);
  const [tool, setTool] = useState<Tool>("pen");
  const [color, setColor] = useState("#00D9FF");
  const [width, setWidth] = useState(3);
  const [mode, setMode] = useState<FillMode>("stroke");
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [view, setView] = useState<View>({ zoom: 1, pan: { x: 0, y: 0 } });
  const [panStart, setPanStart] = useState<{ mouse: Point; pan: Point } | null>(null);
  const [textInput, setTextInput] = useState<TextInput | null>(null);
  const elements = currentList(history);

  const record = (list: readonly BoardElement[]) => setHistory((past) => recordList(past, list));

  const deleteSelected = () => {
    if (!selectedId) return;
    record(elements.filter((element) => element.id !== selectedId));
    setSelectedId(null);
  };

  useEffect(() => {
    const context = canvas.current?.getContext("2d");
    if (context) drawBoard(context, elements, drawing, selectedId);
  }, [elements, drawing, selectedId]);

  // The window's keys, also while the text field has the focus.
  const keyActions = useRef({ undo: () => {}, redo: () => {}, delete: () => {} });
  keyActions.current = { undo: () => setHistory(undo), redo: () => setHistory(redo), delete: deleteSelected };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const meaning = boardKeyFor(event);
      if (!meaning) return;
      if (meaning !== "delete") event.preventDefault();
      keyActions.current[meaning]();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  const pointOf = (event: { clientX: number; clientY: number }): Point => {
    const box = canvas.current!.getBoundingClientRect();
    return canvasPoint({ x: event.clientX, y: event.clientY }, { x: box.left, y: box.top }, view.zoom);
  };

  // The wheel zooms the board, never scrolls the page: a listener that may cancel it.
  const viewRef = useRef(view);
  viewRef.current = view;
  useEffect(() => {
    const element = canvas.current;
    if (!element) return;
    const onWheel = (event: WheelEvent) => {
      event.preventDefault();
      const box = element.getBoundingClientRect();
      const current = viewRef.current;
      const under = canvasPoint({ x: event.clientX, y: event.clientY }, { x: box.left, y: box.top }, current.zoom);
      setView(wheelZoom(current, under, event.deltaY));
    };
    element.addEventListener("wheel", onWheel, { passive: false });
    return () => element.removeEventListener("wheel", onWheel);
  }, []);

  const onMouseDown = (event: ReactMouseEvent<HTMLCanvasElement>) => {
    if (event.button === 1 || event.button === 2) {
      event.preventDefault();
      setPanStart({ mouse: { x: event.clientX, y: event.clientY }, pan: view.pan });
      return;
    }
    const point = pointOf(event);
    if (tool === "select") setSelectedId(elementAt(elements, point));
    else if (tool === "text") openTextField(event, point);
    else setDrawing({ id: newElementId(), type: tool, points: [point], color, strokeWidth: width, mode });
  };

  const onMouseMove = (event: ReactMouseEvent<HTMLCanvasElement>) => {
    if (panStart) {
      setView((now) => ({
        ...now,
        pan: {
          x: panStart.pan.x + event.clientX - panStart.mouse.x,
          y: panStart.pan.y + event.clientY - panStart.mouse.y,
        },
      }));
    } else if (drawing) {
      setDrawing(extendElement(drawing, pointOf(event)));
    }
  };

  const finish = () => {
    if (panStart) {
      setPanStart(null);
      return;
    }
    if (!drawing) return;
    if (isWorthKeeping(drawing)) record([...elements, drawing]);
    setDrawing(null);
  };

  // Enter and the blur that may follow it end the same field: only the first adds the text.
  const openText = useRef<TextInput | null>(null);
  openText.current = textInput;
  const closeText = () => {
    openText.current = null;
    setTextInput(null);
  };
  const commitText = () => {
    const field = openText.current;
    if (!field) return;
    if (field.text.trim() !== "") {
      record([
        ...elements,
        { id: newElementId(), type: "text", points: [field.at], color, strokeWidth: width, text: field.text },
      ]);
    }
    closeText();
  };

  // The press's own default would move the focus off the field it opens (and
  // its blur would close it empty): the field keeps the focus instead. A field
  // still open is left as a blur leaves it, its text added.
  const openTextField = (event: ReactMouseEvent<HTMLCanvasElement>, at: Point) => {
    event.preventDefault();
    commitText();
    setTextInput({ at, screen: { x: event.clientX, y: event.clientY }, text: "" });
  };

  const exportPng = () => {
    canvas.current?.toBlob((blob) => {
      if (blob) offerDownload(blob, "whiteboard.png");
    }, "image/png");
  };

  return {
    canvas,
    history,
    setHistory,
    tool,
    setTool,
    color,
    setColor,
    width,
    setWidth,
    mode,
    setMode,
    selectedId,
    view,
    setView,
    textInput,
    setTextInput,
    record,
    deleteSelected,
    onMouseDown,
    onMouseMove,
    finish,
    closeText,
    commitText,
    exportPng,
  };
}
