// Leaving the page sends what is still waiting to be saved. When the page is
// hidden or unloaded (a reload, a closed tab), every pending save goes out at
// once as a request that outlives the page. The desktop window, before it
// closes, calls the function below and closes once it has answered: the
// saves were then stored, links and versions included.
import { outlivingThePage } from "../backend/invoke";
import { sendAllPendingSaves } from "./pendingSaves";

/** The window's function the desktop shell calls before closing; the name is the shell's too. */
export const SAVE_PENDING_FUNCTION = "__OSTRAVELLIUM_SAVE_PENDING__";

declare global {
  interface Window {
    [SAVE_PENDING_FUNCTION]?: () => Promise<void>;
  }
}

const sendNow = () => outlivingThePage(sendAllPendingSaves);

/** Listens for the page's leaving on `win`; answers the function that stops listening. */
export function saveOnLeave(win: Window = window): () => void {
  const onPageHide = () => void sendNow();
  const onVisibility = () => {
    if (win.document.visibilityState === "hidden") void sendNow();
  };
  win.addEventListener("pagehide", onPageHide);
  win.document.addEventListener("visibilitychange", onVisibility);
  win[SAVE_PENDING_FUNCTION] = sendNow;
  return () => {
    win.removeEventListener("pagehide", onPageHide);
    win.document.removeEventListener("visibilitychange", onVisibility);
    delete win[SAVE_PENDING_FUNCTION];
  };
}
