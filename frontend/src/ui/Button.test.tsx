// @vitest-environment jsdom
import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { Button } from "./Button";

describe("Button", () => {
  it("is a plain button unless told to submit, and its class name wins over its look and size", () => {
    render(
      <form>
        <Button look="primary">Save</Button>
        <Button look="plain" type="submit" size="large" className="px-5 disabled:opacity-40" disabled>
          Send
        </Button>
      </form>,
    );
    const save = screen.getByRole("button", { name: "Save" });
    expect(save.getAttribute("type")).toBe("button");
    expect(save.className.split(" ")).toEqual(
      expect.arrayContaining(["bg-gradient-primary", "px-3", "py-1.5", "disabled:opacity-50"]),
    );
    const send = screen.getByRole("button", { name: "Send" }) as HTMLButtonElement;
    expect(send.getAttribute("type")).toBe("submit");
    expect(send.disabled).toBe(true);
    const classes = send.className.split(" ");
    expect(classes).toEqual(expect.arrayContaining(["border-white/10", "px-5", "py-2", "disabled:opacity-40"]));
    expect(classes).not.toContain("px-4");
    expect(classes).not.toContain("disabled:opacity-50");
  });
});
