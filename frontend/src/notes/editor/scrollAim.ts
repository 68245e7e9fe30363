// Scrolls a long note smoothly to one of its rows and keeps aiming until the
// row holds still where it should. Rows in groups the browser skips are
// taken at an estimated height until they are laid out, and they would be
// laid out only as the scroll passes them: in a note of a thousand rows the
// row sought moves by thousands of pixels while the scroll runs, faster than
// a smooth scroll follows. So while an aim runs every group is laid out
// (AIMING_ATTRIBUTE, read by the theme's style sheet): from its first frame
// the row stands where it will stay, and once the aim ends the groups keep
// the heights they were laid out at while they are skipped again. Each frame
// here reads where the row now stands and sends the scroll on again when the
// aim moved or the scroll stopped short (the caret of a field being typed in
// can cancel a smooth scroll). A wheel, a press or a key of the person's ends
// the aim, so it never fights their own scrolling.

/** Where the row should stand: its top at the top of the view, or its middle at the middle. */
export type Landing = "start" | "center";

export interface AimFacts {
  /** The scroller's current offset, its visible height and its largest offset. */
  scrollTop: number;
  viewHeight: number;
  maxScrollTop: number;
  /** The height at the top of the view covered by a sticky bar (the note's toolbar). */
  covered: number;
  /** The row's top and bottom, measured from the top of the view. */
  rowTop: number;
  rowBottom: number;
}

/** The offset at which the row stands where `landing` says, kept inside what the scroller can reach. */
export function aimedScrollTop(facts: AimFacts, landing: Landing): number {
  const visibleTop = facts.covered;
  const visibleHeight = facts.viewHeight - facts.covered;
  const shift =
    landing === "start"
      ? facts.rowTop - visibleTop
      : (facts.rowTop + facts.rowBottom) / 2 - (visibleTop + visibleHeight / 2);
  return Math.min(Math.max(0, facts.scrollTop + shift), Math.max(0, facts.maxScrollTop));
}

/** The attribute of a sticky bar that covers the top of the note's scroller. */
export const COVERS_TOP_ATTRIBUTE = "data-covers-top";

/** Set on the document's root while an aim runs: every row group is laid out meanwhile. */
export const AIMING_ATTRIBUTE = "data-aiming-at-row";

/** How near (in CSS pixels) the scroll must come to its aim to count as there. */
const ON_TARGET_PX = 1;
/** Frames the row must hold still on target before the aim ends. */
const STILL_FRAMES = 3;
/** Frames the scroll may stand short of its aim before it is sent again. */
const STALLED_FRAMES = 3;
/** The most frames one aim runs (a few seconds), whatever happens. */
const MAX_FRAMES = 360;
/** Frames to wait for a row being drawn before giving up. */
const ROW_WAIT_FRAMES = 30;

function scrollerOf(element: HTMLElement): HTMLElement {
  for (let at = element.parentElement; at; at = at.parentElement) {
    const overflow = getComputedStyle(at).overflowY;
    if ((overflow === "auto" || overflow === "scroll") && at.scrollHeight > at.clientHeight) return at;
  }
  return (document.scrollingElement as HTMLElement | null) ?? document.documentElement;
}

function factsOf(row: HTMLElement, scroller: HTMLElement): AimFacts {
  const view = scroller.getBoundingClientRect();
  const box = row.getBoundingClientRect();
  const bar = scroller.querySelector<HTMLElement>(`[${COVERS_TOP_ATTRIBUTE}]`);
  const top = scroller === document.scrollingElement ? 0 : view.top;
  return {
    scrollTop: scroller.scrollTop,
    viewHeight: scroller.clientHeight,
    maxScrollTop: scroller.scrollHeight - scroller.clientHeight,
    covered: bar?.offsetHeight ?? 0,
    rowTop: box.top - top,
    rowBottom: box.bottom - top,
  };
}

// The aim running now; a new one replaces it.
let running: { stop(): void } | null = null;

const PERSON_EVENTS = ["wheel", "pointerdown", "keydown", "touchstart"] as const;

/**
 * Scrolls smoothly until the row `find()` answers stands where `landing` says
 * and holds still. `find` is asked each frame: the row may not be drawn yet.
 */
export function aimAtRow(find: () => HTMLElement | null, landing: Landing): void {
  running?.stop();
  let frames = 0;
  let still = 0;
  let stalled = 0;
  let sentTo = Number.NaN;
  let lastTop = Number.NaN;
  let request = 0;
  const stop = () => {
    cancelAnimationFrame(request);
    for (const name of PERSON_EVENTS) window.removeEventListener(name, stop, true);
    if (running === aim) {
      running = null;
      document.documentElement.removeAttribute(AIMING_ATTRIBUTE);
    }
  };
  const aim = { stop };
  running = aim;
  document.documentElement.setAttribute(AIMING_ATTRIBUTE, "");
  for (const name of PERSON_EVENTS) window.addEventListener(name, stop, { capture: true, passive: true });

  const step = () => {
    if (running !== aim) return;
    const row = find();
    if (row) {
      const scroller = scrollerOf(row);
      const target = aimedScrollTop(factsOf(row, scroller), landing);
      const at = scroller.scrollTop;
      if (Math.abs(target - at) <= ON_TARGET_PX) {
        if ((still += 1) >= STILL_FRAMES) return stop();
      } else {
        still = 0;
        stalled = Math.abs(at - lastTop) < 0.5 ? stalled + 1 : 0;
        if (Number.isNaN(sentTo) || Math.abs(target - sentTo) > ON_TARGET_PX || stalled >= STALLED_FRAMES) {
          scroller.scrollTo?.({ top: target, behavior: "smooth" });
          sentTo = target;
          stalled = 0;
        }
      }
      lastTop = at;
    }
    if ((frames += 1) >= (row ? MAX_FRAMES : ROW_WAIT_FRAMES)) return stop();
    request = requestAnimationFrame(step);
  };
  // From the next frame: the key that asked for it (typed in a search field) is done by then, with
  // the field's own reveal of its caret, which would cancel a smooth scroll begun now.
  request = requestAnimationFrame(step);
}
