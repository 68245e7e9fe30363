// Opening a screen the way a click in the page does, for the benchmarks: by
// the page's own router, so the page is not loaded again, with the time to
// the first painted frame that shows what was opened.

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
  await page.evaluate((shown) => {
    window.__firstPaint = new Promise((done) => {
      const look = () => {
        if (document.querySelector(shown)) {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => done(performance.now());
          channel.port2.postMessage(null);
        } else requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    });
    performance.clearResourceTimings();
    window.__opened = performance.now();
  }, selector);
  await goByRouter(page, path);
  return page.evaluate(async () => (await window.__firstPaint) - window.__opened);
}
