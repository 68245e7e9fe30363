// Paints the board onto its canvas: the background, every element in order,
// the one being drawn, and the dashed frame of the selected element.
import { BOARD_BACKGROUND, boundsOf, CANVAS_HEIGHT, CANVAS_WIDTH, circleRadius, type BoardElement } from "./board";

const SELECTION_COLOR = "#FF00D9";
const SELECTION_MARGIN = 5;

function drawElement(context: CanvasRenderingContext2D, element: BoardElement): void {
  const [first, second] = element.points;
  if (!first) return;
  context.save();
  context.strokeStyle = element.type === "eraser" ? BOARD_BACKGROUND : element.color;
  context.fillStyle = element.color;
  context.lineWidth = element.strokeWidth;
  context.lineCap = "round";
  context.lineJoin = "round";
  switch (element.type) {
    case "pen":
    case "eraser":
      context.beginPath();
      context.moveTo(first.x, first.y);
      for (const point of element.points) context.lineTo(point.x, point.y);
      context.stroke();
      break;
    case "rectangle":
      if (!second) break;
      if (element.mode === "fill") context.fillRect(first.x, first.y, second.x - first.x, second.y - first.y);
      else context.strokeRect(first.x, first.y, second.x - first.x, second.y - first.y);
      break;
    case "circle":
      if (!second) break;
      context.beginPath();
      context.arc(first.x, first.y, circleRadius(element), 0, Math.PI * 2);
      if (element.mode === "fill") context.fill();
      else context.stroke();
      break;
    case "text":
      context.font = `${element.strokeWidth * 6}px Inter, sans-serif`;
      context.fillText(element.text ?? "", first.x, first.y);
      break;
  }
  context.restore();
}

function drawSelection(context: CanvasRenderingContext2D, element: BoardElement): void {
  if (element.points.length === 0) return;
  const box = boundsOf(element);
  context.save();
  context.strokeStyle = SELECTION_COLOR;
  context.lineWidth = 2;
  context.setLineDash([5, 5]);
  context.strokeRect(
    box.minX - SELECTION_MARGIN,
    box.minY - SELECTION_MARGIN,
    box.maxX - box.minX + 2 * SELECTION_MARGIN,
    box.maxY - box.minY + 2 * SELECTION_MARGIN,
  );
  context.restore();
}

export function drawBoard(
  context: CanvasRenderingContext2D,
  elements: readonly BoardElement[],
  drawing: BoardElement | null,
  selectedId: string | null,
): void {
  context.fillStyle = BOARD_BACKGROUND;
  context.fillRect(0, 0, CANVAS_WIDTH, CANVAS_HEIGHT);
  for (const element of elements) {
    drawElement(context, element);
    if (element.id === selectedId) drawSelection(context, element);
  }
  if (drawing) drawElement(context, drawing);
}
