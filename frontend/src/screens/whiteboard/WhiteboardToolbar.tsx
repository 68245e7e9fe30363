// The whiteboard's toolbar: tools, colours, widths and fill mode, then the
// history, zoom, delete, clear and export buttons.
import {
  Circle,
  Download,
  Eraser,
  MousePointer2,
  Pen,
  Redo2,
  Square,
  Trash2,
  Type,
  Undo2,
  X,
  ZoomIn,
  ZoomOut,
  type LucideIcon,
} from "lucide-react";
import { cn } from "../../text/cn";
import { IconButton } from "../../ui/IconButton";
import { SWATCHES, WIDTHS, type FillMode, type Tool } from "./board";

const TOOLS: ReadonlyArray<{ tool: Tool; name: string; icon: LucideIcon }> = [
  { tool: "select", name: "Select", icon: MousePointer2 },
  { tool: "pen", name: "Pen", icon: Pen },
  { tool: "eraser", name: "Eraser", icon: Eraser },
  { tool: "rectangle", name: "Rectangle", icon: Square },
  { tool: "circle", name: "Circle", icon: Circle },
  { tool: "text", name: "Text", icon: Type },
];

export interface ToolbarProps {
  tool: Tool;
  color: string;
  width: number;
  mode: FillMode;
  zoom: number;
  canUndo: boolean;
  canRedo: boolean;
  hasSelection: boolean;
  onTool(tool: Tool): void;
  onColor(color: string): void;
  onWidth(width: number): void;
  onMode(mode: FillMode): void;
  onUndo(): void;
  onRedo(): void;
  onZoom(direction: 1 | -1): void;
  onDelete(): void;
  onClear(): void;
  onExport(): void;
}

const Divider = () => <span className="mx-1 h-6 w-px bg-white/10" aria-hidden />;

export function WhiteboardToolbar(props: ToolbarProps) {
  return (
    <div
      role="toolbar"
      aria-label="Whiteboard tools"
      className="flex flex-wrap items-center gap-1 border-b border-white/10 bg-black/40 px-3 py-2"
    >
      {TOOLS.map(({ tool, name, icon: Icon }) => (
        <IconButton
          key={tool}
          label={name}
          look="toolbar"
          pressed={props.tool === tool}
          onClick={() => props.onTool(tool)}
        >
          <Icon className="h-4 w-4" aria-hidden />
        </IconButton>
      ))}
      <Divider />
      {SWATCHES.map((color) => (
        <button
          key={color}
          type="button"
          title={color}
          aria-label={`Colour ${color}`}
          aria-pressed={props.color === color}
          onClick={() => props.onColor(color)}
          style={{ backgroundColor: color }}
          className={cn(
            "h-5 w-5 rounded-full border border-white/20 transition",
            props.color === color && "scale-125 ring-2 ring-white",
          )}
        />
      ))}
      <Divider />
      {WIDTHS.map((width) => (
        <button
          key={width}
          type="button"
          title={`${width}px`}
          aria-label={`Width ${width}`}
          aria-pressed={props.width === width}
          onClick={() => props.onWidth(width)}
          className={cn(
            "flex h-7 w-7 items-center justify-center rounded-md hover:bg-white/10",
            props.width === width && "bg-electric-blue/15",
          )}
        >
          <span
            className="rounded-full bg-foreground"
            style={{ width: width * 2, height: width * 2, maxWidth: 24, maxHeight: 24 }}
          />
        </button>
      ))}
      <button
        type="button"
        onClick={() => props.onMode(props.mode === "stroke" ? "fill" : "stroke")}
        aria-label={`Shape mode: ${props.mode === "stroke" ? "Stroke" : "Fill"}`}
        className="ml-1 rounded-md border border-white/15 px-2 py-1 text-xs hover:bg-white/10"
      >
        {props.mode === "stroke" ? "Stroke" : "Fill"}
      </button>
      <div className="ml-auto flex items-center gap-1">
        <IconButton label="Undo (Ctrl+Z)" look="toolbar" disabled={!props.canUndo} onClick={props.onUndo}>
          <Undo2 className="h-4 w-4" aria-hidden />
        </IconButton>
        <IconButton label="Redo (Ctrl+Y)" look="toolbar" disabled={!props.canRedo} onClick={props.onRedo}>
          <Redo2 className="h-4 w-4" aria-hidden />
        </IconButton>
        <Divider />
        <IconButton label="Zoom Out" look="toolbar" onClick={() => props.onZoom(-1)}>
          <ZoomOut className="h-4 w-4" aria-hidden />
        </IconButton>
        <span className="w-12 text-center text-xs tabular-nums text-muted-foreground" aria-label="Zoom">
          {Math.round(props.zoom * 100)}%
        </span>
        <IconButton label="Zoom In" look="toolbar" onClick={() => props.onZoom(1)}>
          <ZoomIn className="h-4 w-4" aria-hidden />
        </IconButton>
        <Divider />
        {props.hasSelection ? (
          <IconButton label="Delete (Del)" look="toolbar" onClick={props.onDelete}>
            <Trash2 className="h-4 w-4" aria-hidden />
          </IconButton>
        ) : null}
        <IconButton label="Clear Canvas" look="toolbar" onClick={props.onClear}>
          <X className="h-4 w-4" aria-hidden />
        </IconButton>
        <IconButton label="Export as PNG" look="toolbar" onClick={props.onExport}>
          <Download className="h-4 w-4" aria-hidden />
        </IconButton>
      </div>
    </div>
  );
}
