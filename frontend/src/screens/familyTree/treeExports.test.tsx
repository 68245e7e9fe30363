// @vitest-environment jsdom
// The header's exports tell what became of their file: in the desktop window
// the message waits for the window's word, and a file it could not save is
// told as the window tells it, never as written.
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { person, treeOf } from "../../testKit/testTrees";
import { fakeBridge } from "../../testKit/testBridge";
import { resetPage } from "../../testKit/testDom";
import { DOWNLOAD_TOLD_FUNCTION } from "../../webView/offerDownload";
import type { Notice } from "./notice";
import { BACKUP_WRITTEN, GEDCOM_WRITTEN, TreeHeader } from "./TreeHeader";

const noop = () => {};
const FAILURE = "Could not save \u201cBells.ged\u201d in /home/u/Downloads: Not a directory.";

let addresses: string[] = [];
beforeEach(() => {
  addresses = [];
  URL.createObjectURL = () => `blob:test/${addresses.push("")}`;
  URL.revokeObjectURL = noop;
  fakeBridge({}).install();
});
afterEach(() => {
  delete window[DOWNLOAD_TOLD_FUNCTION];
  resetPage();
});

function header(notices: Array<[string, Notice["tone"] | undefined]>) {
  const tree = treeOf([person("p1", { given: "Ada", surname: "Bell" })], []);
  render(
    <TreeHeader
      trees={[tree]}
      tree={tree}
      tab="people"
      shownTab="people"
      setTab={noop}
      layout="descendant"
      setLayout={noop}
      generations={3}
      setGenerations={noop}
      canUndo={false}
      canRedo={false}
      wide
      onAddPerson={noop}
      onImport={noop}
      importing={false}
      onExportSvg={noop}
      onDeleted={noop}
      notify={(text, tone) => void notices.push([text, tone])}
    />,
  );
}

describe("an export of the tree in the desktop window", () => {
  it.each([
    ["GEDCOM", "", [[GEDCOM_WRITTEN, "success"]]],
    ["GEDCOM", FAILURE, [[FAILURE, undefined]]],
    ["JSON", "", [[BACKUP_WRITTEN, "success"]]],
    ["JSON", FAILURE, [[FAILURE, undefined]]],
  ])("%s, told %j by the window, says %j", async (button, told, expected) => {
    const notices: Array<[string, Notice["tone"] | undefined]> = [];
    header(notices);
    fireEvent.click(screen.getByRole("button", { name: button }));
    expect(notices).toEqual([]);
    await act(async () => window[DOWNLOAD_TOLD_FUNCTION]?.(`blob:test/${addresses.length}`, told));
    await waitFor(() => expect(notices).toEqual(expected));
  });
});
