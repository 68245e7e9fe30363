// The whiteboard: a free canvas for sketching. Everything lives in this
// screen's state and is gone when it is left; the PNG export is the way to
// keep a drawing.
import { CANVAS_HEIGHT, CANVAS_WIDTH, canRedo, canUndo, redo, stepZoom, undo } from "./board";
import { WhiteboardToolbar } from "./WhiteboardToolbar";
import { useWhiteboard } from "./useWhiteboard";

/** Where the text field opens, from the clicked point's place in the window. */
const TEXT_FIELD_OFFSET = { x: 100, y: 60 };

export function WhiteboardScreen() {
  const board = useWhiteboard();
  const {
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
  } = board;
  const {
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
  } = board;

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
          style={{
            transform: `translate(${view.pan.x}px, ${view.pan.y}px) scale(${view.zoom})`,
            transformOrigin: "0 0",
          }}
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
          <button
            type="button"
            aria-label="Zoom out"
            onClick={() => setView((now) => ({ ...now, zoom: stepZoom(now.zoom, -1) }))}
            className="rounded px-2 py-1 hover:bg-white/10"
          >
            −
          </button>
          <button
            type="button"
            onClick={() => setView((now) => ({ ...now, zoom: 1 }))}
            className="rounded px-2 py-1 hover:bg-white/10"
          >
            Reset
          </button>
          <button
            type="button"
            aria-label="Zoom in"
            onClick={() => setView((now) => ({ ...now, zoom: stepZoom(now.zoom, 1) }))}
            className="rounded px-2 py-1 hover:bg-white/10"
          >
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
