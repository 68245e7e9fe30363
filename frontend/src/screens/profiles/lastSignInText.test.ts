import { describe, expect, it } from "vitest";
import { lastSignInText } from "./lastSignInText";

describe("lastSignInText", () => {
  const now = new Date("2026-03-20T12:00:00Z");
  const ago = (ms: number) => new Date(now.getTime() - ms).toISOString();
  const minute = 60000;
  it.each([
    ["no timestamp", null, "never signed in"],
    ["empty text", "", "never signed in"],
    ["unreadable", "yesterday", "never signed in"],
    ["seconds ago", ago(59_999), "just now"],
    ["in the future", ago(-5 * minute), "just now"],
    ["one minute", ago(minute), "1 min ago"],
    ["59 minutes", ago(59 * minute + 59_000), "59 min ago"],
    ["90 minutes", ago(90 * minute), "1 h ago"],
    ["23 hours 59", ago((24 * 60 - 1) * minute), "23 h ago"],
    ["one day", ago(24 * 60 * minute), "1 d ago"],
    ["29 days", ago(29 * 24 * 60 * minute + 5), "29 d ago"],
  ])("%s → %j", (_name, timestamp, expected) => {
    expect(lastSignInText(timestamp, now)).toBe(expected);
  });

  it("shows the local date from 30 days on", () => {
    const then = ago(45 * 24 * 60 * minute);
    expect(lastSignInText(then, now)).toBe(new Date(then).toLocaleDateString());
  });
});
