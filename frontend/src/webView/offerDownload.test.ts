// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DOWNLOAD_TOLD_FUNCTION, DOWNLOAD_WAIT_MS, offerDownload } from "./offerDownload";

describe("offerDownload", () => {
  let made = 0;
  const revoked: string[] = [];
  beforeEach(() => {
    vi.useFakeTimers();
    made = 0;
    revoked.length = 0;
    URL.createObjectURL = () => `blob:test/${++made}`;
    URL.revokeObjectURL = (address: string) => void revoked.push(address);
  });
  afterEach(() => {
    vi.useRealTimers();
    delete window.__OSTRAVELLIUM_IPC__;
    delete window[DOWNLOAD_TOLD_FUNCTION];
  });

  it("answers at once in a browser, which takes the file from the link", async () => {
    await expect(offerDownload(new Blob(["x"]), "a.md")).resolves.toBeNull();
    expect(window[DOWNLOAD_TOLD_FUNCTION]).toBeUndefined();
  });

  it("answers what the desktop window tells of each download, by its address", async () => {
    window.__OSTRAVELLIUM_IPC__ = () => Promise.resolve(null);
    const first = offerDownload(new Blob(["x"]), "a.zip");
    const second = offerDownload(new Blob(["y"]), "b.zip");
    window[DOWNLOAD_TOLD_FUNCTION]?.("blob:test/2", "Could not save “b.zip” in /home/u/Downloads: Not a directory.");
    window[DOWNLOAD_TOLD_FUNCTION]?.("blob:test/1", "");
    await expect(first).resolves.toBeNull();
    await expect(second).resolves.toBe("Could not save “b.zip” in /home/u/Downloads: Not a directory.");
    // Each address lived until its file was read.
    expect(revoked).toEqual(["blob:test/2", "blob:test/1"]);
  });

  it("counts a download the window never tells of as offered, after its wait", async () => {
    window.__OSTRAVELLIUM_IPC__ = () => Promise.resolve(null);
    const offered = offerDownload(new Blob(["x"]), "a.zip");
    vi.advanceTimersByTime(DOWNLOAD_WAIT_MS);
    await expect(offered).resolves.toBeNull();
  });
});
