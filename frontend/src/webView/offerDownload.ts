// Offers generated content as a download: a temporary object address on a
// link element, clicked once. A browser takes the file from there and the
// page hears nothing more. Inside the desktop window the shell saves it and
// tells the person in a dialog of the window where it went, or why it could
// not be saved; it tells the page too, through the function below, so a
// caller that reports the download never claims a save that did not happen.

/** The function the desktop window calls with a download's object address and what became of it. */
export const DOWNLOAD_TOLD_FUNCTION = "__OSTRAVELLIUM_DOWNLOAD_TOLD__";

/**
 * The longest the page waits to hear from the window. A download the window
 * never reports (none is known) counts as offered: the window's own dialog
 * is then the person's word on it.
 */
export const DOWNLOAD_WAIT_MS = 60_000;

/** What the window says of a download: "" when it was saved, else why it was not. */
type Told = (address: string, failure: string) => void;

declare global {
  interface Window {
    __OSTRAVELLIUM_DOWNLOAD_TOLD__?: Told;
  }
}

const waiting = new Map<string, (failure: string | null) => void>();

const told: Told = (address, failure) => waiting.get(address)?.(failure === "" ? null : failure);

function insideDesktopWindow(): boolean {
  return typeof window.__OSTRAVELLIUM_IPC__ === "function";
}

function click(address: string, fileName: string): void {
  const link = document.createElement("a");
  link.href = address;
  link.download = fileName;
  document.body.appendChild(link);
  link.click();
  link.remove();
}

/**
 * Offers `content` under `fileName`. Answers null once the file is saved (or
 * handed to the browser), else the window's reason why it was not saved.
 * Never rejects, so a caller that has nothing to report may ignore it.
 */
export function offerDownload(content: Blob, fileName: string): Promise<string | null> {
  const address = URL.createObjectURL(content);
  if (!insideDesktopWindow()) {
    click(address, fileName);
    setTimeout(() => URL.revokeObjectURL(address), 1000);
    return Promise.resolve(null);
  }
  window[DOWNLOAD_TOLD_FUNCTION] = told;
  return new Promise((answer) => {
    // The address lives until the window has read the file and said so.
    const finish = (failure: string | null) => {
      clearTimeout(timer);
      waiting.delete(address);
      URL.revokeObjectURL(address);
      answer(failure);
    };
    const timer = setTimeout(() => finish(null), DOWNLOAD_WAIT_MS);
    waiting.set(address, finish);
    click(address, fileName);
  });
}
