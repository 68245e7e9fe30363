// The whiteboard: a free canvas for sketching. Everything lives in this
// screen's state and is gone when it is left; the PNG export is the way to
// keep a drawing.
import { useEffect, useRef, useState, type MouseEvent as ReactMouseEvent } from "react";
import { offerDownload } from "../../shell/offerDownload";
import {
  CANVAS_HEIGHT,
  CANVAS_WIDTH,
  boardKeyFor,
  canRedo,
  canUndo,
  canvasPoint,
  currentList,
  elementAt,
  emptyHistory,
  extendElement,
  isWorthKeeping,
  newElementId,
  recordList,
  redo,
  stepZoom,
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
import { WhiteboardToolbar } from "./WhiteboardToolbar";

/** Where the text field opens, from the clicked point's place in the window. */
const TEXT_FIELD_OFFSET = { x: 100, y: 60 };

interface TextInput {
  /** The text's anchor on the canvas. */
  at: Point;
  /** The click's place in the window, which the field is shown beside. */
  screen: Point;
  text: string;
}

export function WhiteboardScreen() {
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
      setView((now) => ({ ...now, pan: { x: panStart.pan.x + event.clientX - panStart.mouse.x, y: panStart.pan.y + event.clientY - panStart.mouse.y } }));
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
      record([...elements, { id: newElementId(), type: "text", points: [field.at], color, strokeWidth: width, text: field.text }]);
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

  return (
    <div className="flex h-full flex-col bg-[#0a0a0f]">
      <WhiteboardToolbar
        tool={tool}
        color={color}
        width={width}
        mode={mode}
        zoom={view.zoom}
        canUndo={canUndo(history)}
        canRedo={canRedo(history)}
        hasSelection={selectedId !== null}
        onTool={setTool}
        onColor={setColor}
        onWidth={setWidth}
        onMode={setMode}
        onUndo={() => setHistory(undo)}
        onRedo={() => setHistory(redo)}
        onZoom={(direction) => setView((now) => ({ ...now, zoom: stepZoom(now.zoom, direction) }))}
        onDelete={deleteSelected}
        onClear={() => record([])}
        onExport={exportPng}
      />
      <div className="relative flex-1 overflow-hidden">
        <canvas
          ref={canvas}
          width={CANVAS_WIDTH}
          height={CANVAS_HEIGHT}
          aria-label="Whiteboard canvas"
          onMouseDown={onMouseDown}
          onMouseMove={onMouseMove}
          onMouseUp={finish}
          onMouseLeave={finish}
          onContextMenu={(event) => event.preventDefault()}
          className="absolute left-0 top-0 cursor-crosshair"
          style={{ transform: `translate(${view.pan.x}px, ${view.pan.y}px) scale(${view.zoom})`, transformOrigin: "0 0" }}
        />
        {textInput ? (
          <input
            autoFocus
            aria-label="Text on the board"
            value={textInput.text}
            onChange={(event) => setTextInput({ ...textInput, text: event.target.value })}
            onKeyDown={(event) => {
              if (event.key === "Enter") commitText();
              else if (event.key === "Escape") closeText();
            }}
            onBlur={commitText}
            placeholder="Type text..."
            className="fixed z-10 rounded border border-electric-blue/60 bg-black/80 px-2 py-1 text-sm outline-none"
            style={{
              left: textInput.screen.x + TEXT_FIELD_OFFSET.x,
              top: textInput.screen.y + TEXT_FIELD_OFFSET.y,
            }}
          />
        ) : null}
        <div className="absolute bottom-4 right-4 flex items-center gap-1 rounded-lg border border-white/10 bg-black/70 p-1 text-xs">
          <button type="button" aria-label="Zoom out" onClick={() => setView((now) => ({ ...now, zoom: stepZoom(now.zoom, -1) }))} className="rounded px-2 py-1 hover:bg-white/10">
            −
          </button>
          <button type="button" onClick={() => setView((now) => ({ ...now, zoom: 1 }))} className="rounded px-2 py-1 hover:bg-white/10">
            Reset
          </button>
          <button type="button" aria-label="Zoom in" onClick={() => setView((now) => ({ ...now, zoom: stepZoom(now.zoom, 1) }))} className="rounded px-2 py-1 hover:bg-white/10">
            +
          </button>
        </div>
        <p className="absolute bottom-4 left-4 rounded-md bg-black/70 px-3 py-1.5 text-xs text-muted-foreground">
          <span className="font-medium text-foreground">Tip:</span> Middle or right-drag to pan, scroll to zoom
        </p>
      </div>
    </div>
  );
}
