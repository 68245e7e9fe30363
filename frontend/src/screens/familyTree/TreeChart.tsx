// The chart view: the open tree drawn around its starting person in one of
// the layouts, panned by dragging the background and zoomed with the wheel
// or the buttons. The layout is recomputed only when the tree, the starting
// person, the layout or the generations change; moving the view changes the
// group's transform, and the cards near the view (chartRegion) once it moves
// far enough.
import {
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type MouseEvent,
  type PointerEvent,
  type RefObject,
} from "react";
import type { FamilyTree } from "../../familyTree/records";
import { CardDrawing } from "./CardDrawing";
import { drawnRegion } from "./chartRegion";
import { BACKGROUND } from "./chartColours";
import { chartLayout, fanLayout, type LayoutId } from "./chartLayouts";
import { FanDrawing } from "./FanDrawing";
import { sameDoubleClick } from "./doubleClick";
import {
  BUTTON_FACTOR,
  fitted,
  transformText,
  WHEEL_FACTOR,
  zoomed,
  type Size,
  type ViewTransform,
} from "./viewTransform";

export const NOBODY_TO_DRAW =
  "Nobody to draw yet. Add a person, then their parents, partners and children, and the chart fills in.";

export interface TreeChartProps {
  tree: FamilyTree;
  startId: string | null;
  layout: LayoutId;
  generations: number;
  selectedId: string | null;
  onSelect(personId: string): void;
  onFocus(personId: string): void;
  /** The drawing element, for the export. */
  drawingRef: RefObject<SVGSVGElement>;
  /** A change of it fits the chart again, to the area as it is once the same change is laid out. */
  fitRequest: number;
  /** Asked once the chart is drawn: true when it is to take the keyboard focus (the screen asked for it). */
  claimFocus?(): boolean;
}

const UNMEASURED: Size = { width: 900, height: 600 };
const CONTROL = "rounded-md px-2 py-1 text-sm text-muted-foreground transition hover:bg-white/10 hover:text-foreground";

/** The element's size in whole pixels, at least one each way. */
function sizeOf(element: HTMLElement): Size {
  const box = element.getBoundingClientRect();
  return { width: Math.max(1, Math.round(box.width)), height: Math.max(1, Math.round(box.height)) };
}

export function TreeChart({
  tree,
  startId,
  layout,
  generations,
  selectedId,
  onSelect,
  onFocus,
  drawingRef,
  fitRequest,
  claimFocus,
}: TreeChartProps) {
  const areaRef = useRef<HTMLDivElement>(null);
  // The chart takes the focus when the screen asked for it (a person's "Chart" button, whose
  // table leaves the page): the drawing, or the area when there is nobody to draw.
  useEffect(() => {
    if (claimFocus?.()) (drawingRef.current ?? areaRef.current)?.focus();
  }, [claimFocus, drawingRef]);
  const [area, setArea] = useState<Size>(UNMEASURED);
  const [view, setView] = useState<ViewTransform>({ x: 0, y: 0, k: 1 });
  const drag = useRef<{ pointer: number; startX: number; startY: number; from: ViewTransform } | null>(null);

  useLayoutEffect(() => {
    const element = areaRef.current;
    if (!element) return;
    const measure = () => {
      const { width, height } = sizeOf(element);
      setArea((now) => (now.width === width && now.height === height ? now : { width, height }));
    };
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  const cards = useMemo(
    () => (layout === "fan" ? null : chartLayout(tree, startId, layout, generations)),
    [tree, startId, layout, generations],
  );
  const fan = useMemo(
    () => (layout === "fan" ? fanLayout(tree, startId, generations) : null),
    [tree, startId, layout, generations],
  );
  const chartSize: Size = cards ?? fan!;
  const empty = cards ? cards.nodes.length === 0 : fan!.segments.length === 0;

  const fitNow = () => {
    const next = fitted(area, chartSize);
    if (next) setView(next);
  };
  // Fitted when the chart's size, the layout or the starting person changes, when asked, and
  // when first drawn. The area is measured here, once this change is laid out: a person panel
  // that opens or closes with it (another tree, an import's first person) has taken its room,
  // so the chart is fitted beside it rather than partly under it. A later change of the area's
  // size alone (a plain selection opening or closing the panel) keeps the view as it is, so the
  // zoom stays and a card stays under the pointer.
  useLayoutEffect(() => {
    const element = areaRef.current;
    if (!element) return;
    const now = sizeOf(element);
    setArea((before) => (before.width === now.width && before.height === now.height ? before : now));
    const next = fitted(now, chartSize);
    if (next) setView(next);
  }, [chartSize.width, chartSize.height, layout, startId, fitRequest]);

  // The wheel listener is not passive, so the page does not scroll while the chart zooms.
  useEffect(() => {
    const element = drawingRef.current;
    if (!element) return;
    const onWheel = (event: WheelEvent) => {
      event.preventDefault();
      const box = element.getBoundingClientRect();
      const factor = event.deltaY < 0 ? WHEEL_FACTOR : 1 / WHEEL_FACTOR;
      setView((now) => zoomed(now, factor, event.clientX - box.left, event.clientY - box.top));
    };
    element.addEventListener("wheel", onWheel, { passive: false });
    return () => element.removeEventListener("wheel", onWheel);
  }, [drawingRef, empty]);

  // The first click of a double click opens the person panel, which may then cover the card
  // (the panel takes the right of the area): the second click lands on whatever is there now. A
  // double click at the place of a card's click is that card's, wherever its second click fell.
  const cardClick = useRef<{ personId: string; x: number; y: number; time: number } | null>(null);
  const onClickCapture = (event: MouseEvent<SVGSVGElement>) => {
    const personId = (event.target as Element).closest("[data-person]")?.getAttribute("data-person");
    cardClick.current = personId ? { personId, x: event.clientX, y: event.clientY, time: event.timeStamp } : null;
  };
  useEffect(() => {
    const onDoubleClick = (event: globalThis.MouseEvent) => {
      const click = cardClick.current;
      // A double click on a card that stayed in place is the card's own.
      if (!click || (event.target instanceof Element && event.target.closest("[data-person]"))) return;
      if (!sameDoubleClick(click, event)) return;
      cardClick.current = null;
      onFocus(click.personId);
    };
    window.addEventListener("dblclick", onDoubleClick, true);
    return () => window.removeEventListener("dblclick", onDoubleClick, true);
  }, [onFocus]);

  const onPointerDown = (event: PointerEvent<SVGSVGElement>) => {
    if ((event.target as Element).closest("[data-person]")) return;
    event.currentTarget.setPointerCapture(event.pointerId);
    drag.current = { pointer: event.pointerId, startX: event.clientX, startY: event.clientY, from: view };
  };
  const onPointerMove = (event: PointerEvent<SVGSVGElement>) => {
    const now = drag.current;
    if (!now || now.pointer !== event.pointerId) return;
    setView({ ...now.from, x: now.from.x + event.clientX - now.startX, y: now.from.y + event.clientY - now.startY });
  };
  const endDrag = () => {
    drag.current = null;
  };

  // The drawn part changes only when the view moves across its grid, so most pans and zooms
  // redraw nothing.
  const { left, top, right, bottom } = drawnRegion(view, area);
  const region = useMemo(() => ({ left, top, right, bottom }), [left, top, right, bottom]);
  const drawing = useMemo(
    () =>
      cards ? (
        <CardDrawing
          tree={tree}
          layout={cards}
          region={region}
          selectedId={selectedId}
          onSelect={onSelect}
          onFocus={onFocus}
        />
      ) : (
        <FanDrawing tree={tree} fan={fan!} selectedId={selectedId} onSelect={onSelect} onFocus={onFocus} />
      ),
    [tree, cards, fan, region, selectedId, onSelect, onFocus],
  );

  const zoomBy = (factor: number) => setView((now) => zoomed(now, factor, area.width / 2, area.height / 2));

  return (
    <div ref={areaRef} tabIndex={-1} className="relative h-full min-h-0 w-full overflow-hidden outline-none">
      {empty ? (
        <div className="flex h-full items-center justify-center p-8 text-center text-sm text-muted-foreground">
          {NOBODY_TO_DRAW}
        </div>
      ) : (
        <>
          <svg
            ref={drawingRef}
            role="img"
            aria-label="Family tree chart"
            tabIndex={-1}
            viewBox={`0 0 ${area.width} ${area.height}`}
            className="block h-full w-full touch-none select-none outline-none focus-visible:outline focus-visible:outline-2 focus-visible:-outline-offset-2 focus-visible:outline-electric-blue/70"
            onClickCapture={onClickCapture}
            onPointerDown={onPointerDown}
            onPointerMove={onPointerMove}
            onPointerUp={endDrag}
            onPointerCancel={endDrag}
          >
            <rect width={area.width} height={area.height} fill={BACKGROUND} />
            <g data-chart-view transform={transformText(view)}>
              {drawing}
            </g>
          </svg>
          <div className="absolute bottom-3 right-3 flex items-center gap-1 rounded-lg border border-white/10 bg-black/80 p-1">
            <button
              type="button"
              aria-label="Zoom out"
              title="Zoom out"
              className={CONTROL}
              onClick={() => zoomBy(1 / BUTTON_FACTOR)}
            >
              −
            </button>
            <span className="min-w-[3.5rem] text-center text-xs tabular-nums text-muted-foreground" aria-label="Zoom">
              {Math.round(view.k * 100)}%
            </span>
            <button
              type="button"
              aria-label="Zoom in"
              title="Zoom in"
              className={CONTROL}
              onClick={() => zoomBy(BUTTON_FACTOR)}
            >
              +
            </button>
            <button type="button" className={CONTROL} onClick={fitNow}>
              Fit
            </button>
          </div>
        </>
      )}
    </div>
  );
}
