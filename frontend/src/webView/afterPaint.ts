// Work left until the frame in hand has been painted.

/**
 * Runs `run` once the next frame has been painted; answers a function that
 * cancels it. A hidden page paints no frames: given `orAfterMs`, `run` does
 * not wait for one longer than that.
 */
export function afterPaint(run: () => void, orAfterMs?: number): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let done = false;
  const once = () => {
    if (done) return;
    done = true;
    cancel();
    run();
  };
  const frame = requestAnimationFrame(() => {
    timer = setTimeout(once, 0);
  });
  const fallback = orAfterMs === undefined ? undefined : setTimeout(once, orAfterMs);
  const cancel = () => {
    cancelAnimationFrame(frame);
    if (timer !== undefined) clearTimeout(timer);
    if (fallback !== undefined) clearTimeout(fallback);
  };
  return () => {
    done = true;
    cancel();
  };
}
