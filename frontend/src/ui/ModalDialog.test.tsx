// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ModalDialog } from "./ModalDialog";

afterEach(cleanup);

function Page({ onClose }: { onClose?: () => void }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <textarea aria-label="Behind" />
      <button type="button" onClick={() => setOpen(true)}>
        Open
      </button>
      {open ? (
        <ModalDialog
          label="Ask"
          onClose={() => {
            onClose?.();
            setOpen(false);
          }}
          layerClassName="layer"
        >
          <input aria-label="Answer" />
        </ModalDialog>
      ) : null}
    </>
  );
}

describe("a dialog over the page", () => {
  it("takes the focus, brings back focus that strays, and gives it back when closed with Escape", async () => {
    render(<Page />);
    const behind = screen.getByRole("textbox", { name: "Behind" });
    behind.focus();
    // Opened by a key press elsewhere on the page: the focus was in the text area.
    fireEvent.click(screen.getByRole("button", { name: "Open" }));
    expect(document.activeElement).toBe(screen.getByRole("textbox", { name: "Answer" }));
    behind.focus();
    expect(screen.getByRole("dialog", { name: "Ask" }).contains(document.activeElement)).toBe(true);
    fireEvent.keyDown(document.activeElement!, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
    await waitFor(() => expect(document.activeElement).toBe(behind));
  });

  it("a press on the layer keeps the focus and does not close a dialog that asks to stay", () => {
    const onClose = vi.fn();
    const { container } = render(<Page onClose={onClose} />);
    fireEvent.click(screen.getByRole("button", { name: "Open" }));
    const layer = container.querySelector(".layer")!;
    expect(fireEvent.mouseDown(layer)).toBe(false);
    fireEvent.click(layer);
    expect(onClose).not.toHaveBeenCalled();
  });
});
