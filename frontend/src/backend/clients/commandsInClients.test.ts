// The page names back-end commands in its client modules only (the files of
// backend/clients/): screens, hooks and stores call a client's methods, so
// each subject has one door and no screen builds a command and its
// arguments. The rule goes by what a call says, not by file or callee names:
// a call anywhere else whose first argument is the name of a command of
// `CommandMap` fails, whatever the function called is named.
import { readdirSync, readFileSync } from "node:fs";
import { join, relative, sep } from "node:path";
import { fileURLToPath } from "node:url";
import ts from "typescript";
import { describe, expect, it } from "vitest";

const SRC = fileURLToPath(new URL("../..", import.meta.url));
const CLIENTS = "backend/clients/";

function sources(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return sources(path);
    return /\.tsx?$/.test(entry.name) ? [relative(SRC, path).split(sep).join("/")] : [];
  });
}

const isTestCode = (path: string) => path.startsWith("testKit/") || /\.test\.tsx?$/.test(path);

function parsed(path: string, text: string): ts.SourceFile {
  const kind = path.endsWith(".tsx") ? ts.ScriptKind.TSX : ts.ScriptKind.TS;
  return ts.createSourceFile(path, text, ts.ScriptTarget.Latest, true, kind);
}

/** The member names of the interface `CommandMap` in a command file's text. */
function commandNames(text: string): Set<string> {
  const names = new Set<string>();
  for (const statement of parsed("commands.ts", text).statements) {
    if (!ts.isInterfaceDeclaration(statement) || statement.name.text !== "CommandMap") continue;
    for (const member of statement.members) {
      if (member.name && (ts.isIdentifier(member.name) || ts.isStringLiteral(member.name))) names.add(member.name.text);
    }
  }
  return names;
}

/** "line: call" for each call in the text whose first argument is a command's name written as a literal. */
function commandCalls(path: string, text: string, commands: ReadonlySet<string>): string[] {
  const source = parsed(path, text);
  const found: string[] = [];
  const visit = (node: ts.Node) => {
    if (ts.isCallExpression(node) || ts.isNewExpression(node)) {
      const first = node.arguments?.[0];
      if (first && ts.isStringLiteralLike(first) && commands.has(first.text)) {
        const line = source.getLineAndCharacterOfPosition(node.getStart(source)).line + 1;
        found.push(`${line}: ${node.expression.getText(source).replace(/\s+/g, "")}("${first.text}")`);
      }
    }
    ts.forEachChild(node, visit);
  };
  visit(source);
  return found;
}

/** Calls outside the clients that name a command's name for something else, and why; one nothing needs any more fails. */
const NOT_COMMAND_CALLS: ReadonlyArray<{ file: string; call: string; why: string }> = [
  {
    file: "ui/semantic/useSemanticIndex.ts",
    call: 'useJobProgress("reindex_semantic")',
    why: "the job's name, which is that of the command that starts it",
  },
  {
    file: "ui/semantic/useSemanticIndex.ts",
    call: 'jobProgressClient().read("reindex_semantic")',
    why: "the job's name, which is that of the command that starts it",
  },
];

const COMMANDS = commandNames(readFileSync(join(SRC, "backend/commands.ts"), "utf8"));

describe("commands are sent by client modules only", () => {
  it("no product file outside backend/clients/ calls anything with a command's name, but the calls listed", () => {
    const found = sources(SRC)
      .filter((path) => !isTestCode(path) && !path.startsWith(CLIENTS))
      .flatMap((path) =>
        commandCalls(path, readFileSync(join(SRC, path), "utf8"), COMMANDS).map((call) => ({ file: path, call })),
      );
    const listed = (row: { file: string; call: string }) =>
      NOT_COMMAND_CALLS.some((other) => other.file === row.file && row.call.endsWith(` ${other.call}`));
    expect(found.filter((row) => !listed(row)).map(({ file, call }) => `${file} ${call}`)).toEqual([]);
    expect(
      NOT_COMMAND_CALLS.filter((row) =>
        found.some((other) => other.file === row.file && other.call.endsWith(` ${row.call}`)),
      ),
    ).toEqual(NOT_COMMAND_CALLS);
  });

  it("the clients do name commands, so the rule reads the calls it looks for", () => {
    expect(COMMANDS.has("get_document")).toBe(true);
    const clients = sources(SRC).filter((path) => path.startsWith(CLIENTS) && !isTestCode(path));
    const named = clients.filter((path) => commandCalls(path, readFileSync(join(SRC, path), "utf8"), COMMANDS).length);
    expect(named).toEqual(clients);
  });

  it.each([
    ['invoke("get_document", { id });', ['1: invoke("get_document")']],
    ['send("get_document", { id });', ['1: send("get_document")']],
    ["door.call('list_folders');", ['1: door.call("list_folders")']],
    ["const a = run(`get_document`);", ['1: run("get_document")']],
    ['invoke(name, { id: "get_document" });', []],
    ['invoke("no_such_command");', []],
    ['// invoke("get_document");', []],
    ['const text = "invoke(\\"get_document\\")";', []],
  ])("%s is a command call: %j", (text, calls) => {
    expect(commandCalls("screens/any.ts", text, COMMANDS)).toEqual(calls);
  });
});
