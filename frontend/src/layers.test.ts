// The page's layers point down: no file under src/ imports a file of a higher
// layer, no screen imports another screen's files, the product imports no
// test code, no imports go round in a circle, and the back-end's door, the
// value `invoke`, is imported by its clients (backend/clients/) and test code
// alone. The test reads every file's relative imports and answers the ones
// that break a rule.
import { readdirSync, readFileSync, statSync } from "node:fs";
import { dirname, join, relative, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";
import ts from "typescript";
import { describe, expect, it } from "vitest";

interface Place {
  /** A folder under src/, or a file's path without its extension. */
  place: string;
  /** A file imports only files of its own rank or lower. */
  rank: number;
  why: string;
}

// The longest place that holds a path decides its layer.
const PLACES: readonly Place[] = [
  {
    place: "text",
    rank: 0,
    why: "small pure helpers (class names, code points, a note's address and title): import nothing of ours",
  },
  { place: "theme", rank: 0, why: "the style sheet and the picture addresses" },
  {
    place: "backend",
    rank: 1,
    why: "the one door to the back-end: invoke, its command map, the records, failure texts",
  },
  { place: "webView", rank: 1, why: "the web view's own services: local storage, downloads and the painted frames" },
  {
    place: "stores",
    rank: 2,
    why: "the document store and its slices, the session store and the feature catalogue it gates by",
  },
  { place: "familyTree", rank: 2, why: "the family tree's records, operations, files and store, under its screen" },
  { place: "testKit", rank: 2, why: "the tests' helpers over the door and the stores: test code alone imports them" },
  {
    place: "ui",
    rank: 3,
    why: "the shared controls (icon button, modal dialog, progress) and the forms of sign-in and profiles",
  },
  { place: "screens", rank: 4, why: "the screens: each folder under screens/ is one screen" },
  { place: "notes", rank: 4, why: "the note page: one screen" },
  { place: "library", rank: 4, why: "the reading library: one screen with its import, shelf, reader and speech" },
  {
    place: "frame",
    rank: 5,
    why: "the frame around the screens: root, layout, routes, guards, sidebar, palette, capture",
  },
  { place: "main", rank: 5, why: "the page's entry" },
  { place: "layers.test", rank: 5, why: "this test" },
  { place: "noMarkup.test", rank: 5, why: "the test that no source uses the DOM's markup doors" },
];

/** Screens whose files another screen may import, and why; an exception nothing needs any more fails. */
const SHARED_ACROSS_SCREENS: ReadonlyArray<{ from: string; to: string; why: string }> = [
  {
    from: "screens/timeline",
    to: "screens/calendar",
    why: "the timeline lays out the calendar's day items, header and data over a longer span",
  },
  {
    from: "screens/timeline",
    to: "screens/tasks",
    why: "the timeline lists the same upcoming tasks as the task screen (upcomingTasks)",
  },
  {
    from: "screens/dashboard",
    to: "screens/tasks",
    why: "the dashboard lists the same upcoming tasks as the task screen (upcomingTasks)",
  },
  {
    from: "screens/kanban",
    to: "screens/tasks",
    why: "the board changes a task and reads the list again as the task screen does",
  },
  { from: "screens/templates", to: "notes", why: "the template gallery shows the note page's template catalogue" },
];

/** Imports that may close a circle, and why; an exception nothing needs any more fails. */
const CIRCLES_ALLOWED: ReadonlyArray<{ from: string; to: string; why: string }> = [
  {
    from: "stores/documentSlices/slice.ts",
    to: "stores/documentStore.ts",
    why: "zustand's slices: a slice's get() answers the whole store, so the slices' shape names the composed type (a type, gone from the build)",
  },
];

/** Product files outside backend/clients/ that import the value `invoke`, and why; an exception nothing needs any more fails. */
const INVOKE_IMPORTED: ReadonlyArray<{ file: string; why: string }> = [];

const SRC = fileURLToPath(new URL(".", import.meta.url));
const toSlashes = (path: string) => path.split(sep).join("/");

function placeOf(path: string): Place | null {
  const bare = path.replace(/\.[^./]+$/, "");
  let best: Place | null = null;
  for (const entry of PLACES) {
    const holds = bare === entry.place || path.startsWith(`${entry.place}/`);
    if (holds && (!best || entry.place.length > best.place.length)) best = entry;
  }
  return best;
}

/** The screen a file of rank 4 belongs to: its folder under screens/, or its top folder. */
function screenOf(path: string): string {
  const [top = "", next = ""] = path.split("/");
  return top === "screens" ? `screens/${next}` : top;
}

/** Test code: the tests and the helpers only they use, all in testKit/. */
const isTestCode = (path: string) => path.startsWith("testKit/") || /\.test\.tsx?$/.test(path);

function sources(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return sources(path);
    return /\.tsx?$/.test(entry.name) ? [toSlashes(relative(SRC, path))] : [];
  });
}

/** Relative specifiers that vi.mock() and friends, and new URL(…, import.meta.url) for workers, name. */
const OTHER_SPECIFIERS =
  /\b(?:vi\.(?:mock|doMock|importActual|importMock)\s*(?:<.*?>)?\s*\(|new\s+URL\s*\()\s*(["'])(\.\.?\/[^"'\n]+)\1/g;

/** The relative specifiers of a module's text: imports, exports from, import(), vi.mock(), workers. */
function specifiersOf(text: string): string[] {
  const named = ts.preProcessFile(text, true, true).importedFiles.map((file) => file.fileName);
  const other = [...text.matchAll(OTHER_SPECIFIERS)].map((match) => match[2]!);
  return [...named, ...other].filter((name) => name.startsWith("./") || name.startsWith("../"));
}

const isFile = (path: string) => {
  try {
    return statSync(path).isFile();
  } catch {
    return false;
  }
};

/** The file under src/ a specifier names, or null for one outside src/ or not found. */
function resolved(from: string, specifier: string): string | null {
  const base = resolve(SRC, dirname(from), specifier);
  for (const candidate of [base, `${base}.ts`, `${base}.tsx`, join(base, "index.ts")]) {
    if (!isFile(candidate)) continue;
    const path = toSlashes(relative(SRC, candidate));
    return path.startsWith("../") ? null : path;
  }
  return null;
}

interface Edge {
  from: string;
  to: string;
}

function imports(): Edge[] {
  return sources(SRC).flatMap((from) =>
    specifiersOf(readFileSync(join(SRC, from), "utf8")).flatMap((specifier) => {
      const to = resolved(from, specifier);
      return to === null ? [] : [{ from, to }];
    }),
  );
}

const shown = ({ from, to }: Edge) => `${from} -> ${to}`;

/** "from -> to" for each import of product code that points to a higher rank. */
function upwardImports(edges: readonly Edge[]): string[] {
  return edges
    .filter(({ from, to }) => {
      const a = placeOf(from);
      const b = placeOf(to);
      return !isTestCode(from) && a !== null && b !== null && b.rank > a.rank;
    })
    .map(shown);
}

const crossing = ({ from, to }: Edge) =>
  !isTestCode(from) && placeOf(from)?.rank === 4 && placeOf(to)?.rank === 4 && screenOf(from) !== screenOf(to);
const sharedBy = (edge: Edge) =>
  SHARED_ACROSS_SCREENS.find((row) => row.from === screenOf(edge.from) && row.to === screenOf(edge.to));

/** The files that import one another round a circle, each circle once. */
function circles(edges: readonly Edge[]): string[][] {
  const next = new Map<string, string[]>();
  for (const { from, to } of edges) next.set(from, [...(next.get(from) ?? []), to]);
  // Tarjan's strongly connected components: a component of more than one file is a circle.
  const index = new Map<string, number>();
  const low = new Map<string, number>();
  const stack: string[] = [];
  const onStack = new Set<string>();
  const found: string[][] = [];
  const visit = (file: string) => {
    index.set(file, index.size);
    low.set(file, index.get(file)!);
    stack.push(file);
    onStack.add(file);
    for (const to of next.get(file) ?? []) {
      if (!index.has(to)) {
        visit(to);
        low.set(file, Math.min(low.get(file)!, low.get(to)!));
      } else if (onStack.has(to)) low.set(file, Math.min(low.get(file)!, index.get(to)!));
    }
    if (low.get(file) !== index.get(file)) return;
    const component: string[] = [];
    let top: string;
    do {
      top = stack.pop()!;
      onStack.delete(top);
      component.push(top);
    } while (top !== file);
    if (component.length > 1) found.push(component.sort());
  };
  for (const file of next.keys()) if (!index.has(file)) visit(file);
  return found;
}

const INVOKE_MODULE = "backend/invoke.ts";

/** Whether a module imports or re-exports the value `invoke` (by any name, or the whole module) from backend/invoke.ts. */
function importsInvokeValue(from: string, text: string): boolean {
  const kind = from.endsWith(".tsx") ? ts.ScriptKind.TSX : ts.ScriptKind.TS;
  const source = ts.createSourceFile(from, text, ts.ScriptTarget.Latest, false, kind);
  const isDoor = (node: ts.Node | undefined) =>
    node !== undefined && ts.isStringLiteral(node) && resolved(from, node.text) === INVOKE_MODULE;
  const namesInvoke = (elements: ts.NodeArray<ts.ImportSpecifier | ts.ExportSpecifier>) =>
    elements.some((element) => !element.isTypeOnly && (element.propertyName ?? element.name).text === "invoke");
  let found = false;
  const visit = (node: ts.Node) => {
    if (
      ts.isImportDeclaration(node) &&
      isDoor(node.moduleSpecifier) &&
      node.importClause &&
      !node.importClause.isTypeOnly
    ) {
      const bindings = node.importClause.namedBindings;
      if (bindings && (ts.isNamespaceImport(bindings) || namesInvoke(bindings.elements))) found = true;
    } else if (ts.isExportDeclaration(node) && isDoor(node.moduleSpecifier) && !node.isTypeOnly) {
      const clause = node.exportClause;
      if (!clause || ts.isNamespaceExport(clause) || namesInvoke(clause.elements)) found = true;
    } else if (
      ts.isCallExpression(node) &&
      node.expression.kind === ts.SyntaxKind.ImportKeyword &&
      isDoor(node.arguments[0])
    ) {
      found = true;
    }
    ts.forEachChild(node, visit);
  };
  visit(source);
  return found;
}

/** The product files outside backend/clients/ that import the value `invoke`. */
const invokeImporters = () =>
  sources(SRC).filter(
    (path) =>
      !isTestCode(path) &&
      !path.startsWith("backend/clients/") &&
      importsInvokeValue(path, readFileSync(join(SRC, path), "utf8")),
  );

const allowedInCircle = ({ from, to }: Edge) => CIRCLES_ALLOWED.some((row) => row.from === from && row.to === to);

describe("page layers", () => {
  const edges = imports();

  it("every file has a place", () => {
    expect(sources(SRC).filter((path) => placeOf(path) === null)).toEqual([]);
  });

  it("no import points up", () => {
    expect(upwardImports(edges)).toEqual([]);
  });

  it("no screen imports another screen's files, but for the shared ones", () => {
    expect(edges.filter((edge) => crossing(edge) && !sharedBy(edge)).map(shown)).toEqual([]);
    const used = SHARED_ACROSS_SCREENS.filter((row) => edges.some((edge) => crossing(edge) && sharedBy(edge) === row));
    expect(used).toEqual(SHARED_ACROSS_SCREENS);
  });

  it("the product imports no test code", () => {
    expect(edges.filter(({ from, to }) => !isTestCode(from) && isTestCode(to)).map(shown)).toEqual([]);
  });

  it("no imports go round in a circle", () => {
    expect(circles(edges.filter((edge) => !allowedInCircle(edge)))).toEqual([]);
    const used = CIRCLES_ALLOWED.filter((row) =>
      circles(edges).some((circle) => circle.includes(row.from) && circle.includes(row.to)),
    );
    expect(used).toEqual(CIRCLES_ALLOWED);
  });

  it("only the clients and test code import the value invoke, but for the files listed", () => {
    const importers = invokeImporters();
    expect(importers.filter((path) => !INVOKE_IMPORTED.some((row) => row.file === path))).toEqual([]);
    expect(INVOKE_IMPORTED.filter((row) => importers.includes(row.file))).toEqual(INVOKE_IMPORTED);
  });

  it.each([
    ['import { invoke } from "../backend/invoke";', true],
    ['import { invoke as send } from "../backend/invoke";', true],
    ['import { type Invoke, invoke } from "../backend/invoke";', true],
    ['import * as door from "../backend/invoke";', true],
    ['export { invoke } from "../backend/invoke";', true],
    ['export * from "../backend/invoke";', true],
    ['const door = () => import("../backend/invoke");', true],
    ['import type { Invoke } from "../backend/invoke";', false],
    ['import { type Invoke, insideDesktopShell } from "../backend/invoke";', false],
    ['import { invoke } from "./invoke";', false],
    ['// import { invoke } from "../backend/invoke";', false],
  ])("%s imports the value invoke: %s", (text, imports) => {
    expect(importsInvokeValue("screens/any.ts", text)).toBe(imports);
  });

  it("reads every form of a relative import and nothing else", () => {
    const text = [
      'import a from "./a";',
      'import type { B } from "../b";',
      'export { c } from "./c";',
      'export * from "./d";',
      'import "./e.css";',
      "import {",
      "  f,",
      '} from "./f";',
      'const g = () => import("./g");',
      'type H = typeof import("./h");',
      'vi.mock("./i", () => ({}));',
      'new Worker(new URL("./j.ts", import.meta.url));',
      '// import k from "./k";',
      'const l = "from \\"./l\\"";',
      'import m from "react";',
    ].join("\n");
    expect(specifiersOf(text).sort()).toEqual([
      "../b",
      "./a",
      "./c",
      "./d",
      "./e.css",
      "./f",
      "./g",
      "./h",
      "./i",
      "./j.ts",
    ]);
  });
});
