// Opening a screen for the benchmarks, and the time to the first painted
// frame that shows what was opened: by the page's own router, as a click in
// the page does, so the page is not loaded again.

/**
 * Run in the page (by `page.evaluate` or `page.addInitScript`):
 * `window.__firstPaint` becomes a promise of the moment a frame showing
 * `selector` was painted (a task queued by that frame's animation callback
 * runs once it is painted). Answers the moment it began watching. `selector`
 * may also map addresses to selectors, for a script run at every navigation:
 * the one of the page's address is watched for, and an address it does not
 * name is not watched.
 */
export function watchFirstPaint(selector) {
  if (typeof selector === "object") selector = selector[location.pathname];
  if (selector === undefined) return performance.now();
  window.__firstPaint = new Promise((done) => {
    const look = () => {
      if (document.querySelector(selector)) {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => done(performance.now());
        channel.port2.postMessage(null);
      } else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  return performance.now();
}

/** Goes to `path` by the page's router. */
export function goByRouter(page, path) {
  return page.evaluate((to) => {
    window.history.pushState(null, "", to);
    window.dispatchEvent(new PopStateEvent("popstate"));
  }, path);
}

/**
 * Goes to `path` by the router and answers the milliseconds from then until a
 * frame showing `selector` was painted. The page's resource timings start
 * afresh, and `window.__opened` holds the moment of going, so a caller can
 * place the calls of the opening against it.
 */
export async function firstPaintAfterGoing(page, path, selector) {
  await page.evaluate(watchFirstPaint, selector);
  await page.evaluate(() => {
    performance.clearResourceTimings();
    window.__opened = performance.now();
  });
  await goByRouter(page, path);
  return page.evaluate(async () => (await window.__firstPaint) - window.__opened);
}
