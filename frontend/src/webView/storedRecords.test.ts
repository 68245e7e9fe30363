// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { readStoredRecord, unreadableKey, writeStoredRecord } from "./storedRecords";

const objects = (value: unknown) =>
  typeof value === "object" && value !== null && !Array.isArray(value) ? value : null;

afterEach(() => {
  localStorage.clear();
  vi.restoreAllMocks();
});

describe("stored records", () => {
  it("reads what was written", () => {
    writeStoredRecord("k", { a: 1 });
    expect(readStoredRecord("k", objects)).toEqual({ a: 1 });
    expect(readStoredRecord("missing", objects)).toBeNull();
  });

  it.each([
    ["text that is not JSON", "{broken"],
    ["JSON of the wrong shape", "[1,2]"],
  ])("keeps %s under a side key before the defaults replace it", (_, text) => {
    localStorage.setItem("k", text);
    expect(readStoredRecord("k", objects)).toBeNull();
    expect(localStorage.getItem(unreadableKey("k"))).toBe(text);
  });

  it("works on when the storage refuses", () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("denied");
    });
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("full");
    });
    expect(() => writeStoredRecord("k", { a: 1 })).not.toThrow();
    expect(readStoredRecord("k", objects)).toBeNull();
  });
});
