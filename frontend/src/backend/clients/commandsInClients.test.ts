// The page names back-end commands in its client modules only (files named
// *Client.ts): screens, hooks and stores call a client's methods, so each
// subject has one door and no screen builds a command and its arguments.
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

const root = fileURLToPath(new URL("../..", import.meta.url));

function sources(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return sources(path);
    return /\.(ts|tsx)$/.test(entry.name) && !entry.name.includes(".test.") ? [path] : [];
  });
}

/** A call of the door or of an injected caller with a command name: `invoke("x"` or `call("x"`. */
const COMMAND_CALL = /\b(invoke|call)\(\s*"[a-z_]+"/;

describe("commands are sent by client modules only", () => {
  it("no other source file calls the door with a command name", () => {
    const senders = sources(root)
      .filter((path) => !path.endsWith("Client.ts"))
      .filter((path) => COMMAND_CALL.test(readFileSync(path, "utf8")))
      .map((path) => path.slice(root.length));
    expect(senders).toEqual([]);
  });
});
