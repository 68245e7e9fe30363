import { describe, expect, it } from "vitest";
import { fakeBridge } from "../../testKit/testBridge";
import { note } from "../../testKit/testRecords";
import { captureTitle, saveCapture, type CaptureType } from "./captureKinds";

describe("the title of a captured note", () => {
  it.each([
    ["short", "short"],
    ["a".repeat(80), "a".repeat(60)],
    // The 60th character is a pair of code units: it stays whole.
    ["b".repeat(59) + "😀" + "tail", "b".repeat(59) + "😀"],
    // 60 characters that take 120 code units are kept whole.
    ["🌍".repeat(61), "🌍".repeat(60)],
  ])("%j gives %j", (text, title) => {
    expect(captureTitle(text)).toBe(title);
  });
});

function backEnd() {
  return fakeBridge({
    create_document: (args: Record<string, unknown>) => note("n-1", { title: String(args.title) }),
    create_block: (args: Record<string, unknown>) => ({ id: "b-1", ...args }),
    create_task: (args: Record<string, unknown>) => ({ id: "t-1", ...args }),
  });
}

describe("saving a capture", () => {
  it.each([
    ["document", "text"],
    ["idea", "callout"],
    ["bookmark", "callout"],
    ["goal", "text"],
  ] as Array<[CaptureType, string]>)(
    "a %s becomes a note with a %s block holding the whole trimmed text",
    async (type, blockType) => {
      const bridge = backEnd();
      const text = "x".repeat(70) + " https://example.org/page";
      expect(await saveCapture(type, `  ${text}\n`, bridge.call)).toBe("/documents/n-1");
      expect(bridge.calls).toEqual([
        { name: "create_document", args: { title: "x".repeat(60), folderId: null, templateId: "" } },
        { name: "create_block", args: { documentId: "n-1", blockType, content: text, position: 0, parentId: null } },
      ]);
    },
  );

  it("a task goes to the task list", async () => {
    const bridge = backEnd();
    expect(await saveCapture("task", " Call the plumber ", bridge.call)).toBe("/tasks");
    expect(bridge.calls).toEqual([
      {
        name: "create_task",
        args: { title: "Call the plumber", description: null, dueDate: null, documentId: null, priority: 0, tags: [] },
      },
    ]);
  });

  it("a refused block rejects, after the note was made", async () => {
    const bridge = fakeBridge({
      create_document: () => note("n-2"),
      create_block: () => {
        throw "disk full";
      },
    });
    await expect(saveCapture("idea", "A thought", bridge.call)).rejects.toBe("disk full");
    expect(bridge.names()).toEqual(["create_document", "create_block"]);
  });
});
