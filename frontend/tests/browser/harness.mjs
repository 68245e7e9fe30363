// The browser tests, by file: `run.mjs` runs every `*.browser.mjs` (or those
// whose names hold its argument), each a suite made by `browserSuite` here
// with a fresh ostravellium-serve and a fresh context of the one Debian
// chromium of the run; `vault.mjs` holds the steps the suites and the
// benchmarks share (the first sign-in, a blank note, the caret);
// `a11y.browser.mjs` runs axe-core (`axe.mjs`) on every route and dialog and
// drives each by keyboard; `fakeModelServer.mjs` and `png.mjs` are a model
// server on loopback and a PNG reader. Every expectation waits for its state
// up to the one deadline below.
//
// Browser-test helpers: a fresh ostravellium-serve with its own data and
// configuration folders, and Debian's chromium driven by playwright-core.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

export const repoRoot = resolve(fileURLToPath(new URL("../../..", import.meta.url)));
export const CHROMIUM = "/usr/bin/chromium";
/** Where the browser tests leave their screenshots. */
export const shots = join(repoRoot, "frontend", "test-results", "screenshots");

/**
 * How long any expectation of a browser test waits for its state: one generous
 * deadline for the whole suite (a slow, shared machine is not a fault), set
 * here or by OSTRAVELLIUM_BROWSER_DEADLINE_MS.
 */
export const DEADLINE_MS = Number(process.env.OSTRAVELLIUM_BROWSER_DEADLINE_MS) || 30000;
const POLL_INTERVAL_MS = 50;

/** The first element the locator finds, once it is visible. */
export async function visible(locator, timeout = DEADLINE_MS) {
  await locator.first().waitFor({ state: "visible", timeout });
  return locator.first();
}

/** Matches a value read from the page against what a test expects. */
function satisfies(value, expected) {
  if (typeof expected === "function") return Boolean(expected(value));
  if (expected instanceof RegExp) return typeof value === "string" && expected.test(value);
  return JSON.stringify(value) === JSON.stringify(expected);
}

function describe(value) {
  if (typeof value === "function") return value.name ? `a value passing ${value.name}` : "a value passing the check";
  if (value instanceof RegExp) return String(value);
  try {
    return JSON.stringify(value);
  } catch {
    return String(value);
  }
}

/**
 * Reads `read()` again and again until its value satisfies `expected` (a value,
 * compared as JSON; a RegExp for strings; or a predicate), and resolves with
 * that value. Past the deadline it fails naming `what` it waited for, what was
 * expected and the last value (or failure) seen. A read that throws counts as
 * not there yet: the page may still be rendering.
 */
export async function eventually(what, read, expected, { timeout = DEADLINE_MS } = {}) {
  const deadline = Date.now() + timeout;
  let last = "(nothing read yet)";
  for (;;) {
    try {
      const value = await read();
      if (satisfies(value, expected)) return value;
      last = describe(value);
    } catch (failure) {
      last = `a failure: ${failure instanceof Error ? failure.message.split("\n")[0] : String(failure)}`;
    }
    if (Date.now() >= deadline) {
      throw new Error(`waited ${timeout} ms for ${what}: expected ${describe(expected)}, last seen ${last}`);
    }
    await new Promise((done) => setTimeout(done, POLL_INTERVAL_MS));
  }
}
/**
 * One call straight to the back-end of `serve`, as the page's bridge sends it
 * (the program keeps one session, so it is the session the page signed in
 * with): the answer's envelope, {ok: result} or {err: message}.
 */
export async function callBackEnd(serve, name, args = {}) {
  const response = await fetch(`${serve.origin}/ipc/${encodeURIComponent(name)}`, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Ostravellium-Key": serve.key },
    body: JSON.stringify(args),
  });
  return response.json();
}

/** The result of a call straight to the back-end; throws with the message of an error answer. */
export async function invokeBackEnd(serve, name, args = {}) {
  const envelope = await callBackEnd(serve, name, args);
  if (envelope && "ok" in envelope) return envelope.ok;
  throw new Error(`${name} answered ${JSON.stringify(envelope)}`);
}

/** Runs `steps` while the answers to the page's calls of `command` are held back; then lets them go. */
export async function whileHeld(page, command, steps) {
  let release;
  const held = new Promise((done) => (release = done));
  const passed = [];
  const address = `**/ipc/${command}`;
  await page.route(address, (route) => {
    const answer = held.then(() => route.continue());
    passed.push(answer);
    return answer;
  });
  try {
    await steps();
  } finally {
    release();
    await Promise.all(passed);
    await page.unroute(address);
  }
}

/**
 * The common end of a suite: its browser closed, its ostravellium-serve ended
 * with status 0 on SIGTERM, and no uncaught error seen on its page.
 */
async function endSuite({ serve, browser, errors }) {
  await browser?.close();
  const result = await serve?.stop();
  assert.equal(result?.code, 0, "ostravellium-serve ends with status 0 on SIGTERM");
  assert.deepEqual(errors ?? [], [], "no uncaught errors on the page");
}

/**
 * One browser suite as run.mjs runs it, its set-up and end written once.
 *
 * Set-up: the servers of `services` start first (fake outside servers, each
 * answering close()), since the program may need their addresses; then a fresh
 * ostravellium-serve with the options `serve` holds or answers for those
 * servers (see startServe); then a browser window of `window`'s options. The
 * context the tests receive holds `serve`, `browser`, `page`, each service by
 * its name, `errors` (the uncaught errors of the page, unless
 * `checkPageErrors` is false) and, with `acceptDialogs`, `dialogs`: every
 * alert, confirmation and prompt is accepted and its message kept there.
 * `prepare(context)`, last, adds what the suite's own tests need (listeners,
 * a first sign-in, notes) by answering more fields.
 *
 * End: `finish(context)`, then each service closed, then the browser closed,
 * the program's status 0 on SIGTERM and no uncaught page error checked.
 */
export function browserSuite({
  services,
  serve,
  window,
  acceptDialogs = false,
  checkPageErrors = true,
  prepare,
  finish,
  tests,
}) {
  let serviceNames = [];
  return {
    async setup() {
      mkdirSync(shots, { recursive: true });
      const started = (await services?.()) ?? {};
      serviceNames = Object.keys(started);
      const program = await startServe(typeof serve === "function" ? serve(started) : serve);
      const browser = await openBrowser(window);
      const page = browser.page;
      const context = { ...started, serve: program, browser, page };
      if (checkPageErrors) {
        context.errors = [];
        page.on("pageerror", (error) => context.errors.push(error.stack ?? error.message));
      }
      if (acceptDialogs) {
        context.dialogs = [];
        page.on("dialog", (dialog) => {
          context.dialogs.push(dialog.message());
          void dialog.accept();
        });
      }
      return Object.assign(context, await prepare?.(context));
    },
    async teardown(context) {
      await finish?.(context);
      for (const name of serviceNames) await context[name]?.close();
      await endSuite(context);
    },
    tests,
  };
}

const CHROMIUM_FLAGS = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

/** The serve program of the build: $OSTRAVELLIUM_SERVE, else $BUILD_DIR (default build/). */
export function servePath() {
  if (process.env.OSTRAVELLIUM_SERVE) return resolve(process.env.OSTRAVELLIUM_SERVE);
  return join(repoRoot, process.env.BUILD_DIR ?? "build", "ostravellium-serve");
}

/** Why the browser tests cannot run here, or null when they can. */
export function missingPrerequisite() {
  if (!existsSync(servePath())) return `no ostravellium-serve at ${servePath()}`;
  if (!existsSync(CHROMIUM)) return `no browser at ${CHROMIUM}`;
  return null;
}

/** The program's identifier: its data folder's name under XDG_DATA_HOME. */
export const APP_IDENTIFIER = "com.ostravellium.pro";

const ADDRESS_LINE = /^http:\/\/127\.0\.0\.1:(\d+)\/#key=([0-9a-f]{64})$/;

/**
 * Starts ostravellium-serve on a free port with temporary XDG folders and the
 * given initial administrator password (and any further variables of `env`,
 * such as the address of a fake outside server); resolves once it printed its
 * address. `prepareData`, when given, is called first with the program's data
 * folder, to place files there.
 */
export async function startServe({ initialPassword, prepareData, env: extraEnv = {} }) {
  const home = mkdtempSync(join(tmpdir(), "ostravellium-browser-"));
  prepareData?.(join(home, "data", APP_IDENTIFIER));
  const env = {
    PATH: process.env.PATH ?? "/usr/bin:/bin",
    HOME: home,
    XDG_DATA_HOME: join(home, "data"),
    XDG_CONFIG_HOME: join(home, "config"),
    OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD: initialPassword,
    ...extraEnv,
  };
  const child = spawn(servePath(), [], { env, stdio: ["ignore", "pipe", "pipe"] });
  let stderr = "";
  child.stderr.on("data", (chunk) => {
    stderr += chunk;
  });
  const exited = new Promise((done) => child.once("exit", (code, signal) => done({ code, signal })));
  const line = await new Promise((done, fail) => {
    const lines = createInterface({ input: child.stdout });
    const timer = setTimeout(
      () => fail(new Error(`waited ${DEADLINE_MS} ms for ostravellium-serve to print its address: ${stderr}`)),
      DEADLINE_MS,
    );
    lines.once("line", (text) => {
      clearTimeout(timer);
      done(text);
    });
    exited.then(({ code }) => {
      clearTimeout(timer);
      fail(new Error(`ostravellium-serve ended (${code}) before printing its address: ${stderr}`));
    });
  });
  const match = ADDRESS_LINE.exec(line);
  if (!match) {
    child.kill("SIGTERM");
    throw new Error(`unexpected first line of ostravellium-serve: ${JSON.stringify(line)}`);
  }
  return {
    url: line,
    origin: `http://127.0.0.1:${match[1]}`,
    key: match[2],
    stderr: () => stderr,
    /** The program's data folder. */
    dataDir: join(home, "data", APP_IDENTIFIER),
    async stop() {
      if (child.exitCode === null && child.signalCode === null) child.kill("SIGTERM");
      const result = await exited;
      rmSync(home, { recursive: true, force: true });
      return result;
    },
  };
}

let launched = null;

/**
 * The one browser process of the run, launched on first use: a browser start
 * costs far more than a context, and a fresh context per test file keeps the
 * files apart (no cookies, storage or cache shared).
 */
async function sharedBrowser() {
  if (launched) {
    const browser = await launched.catch(() => null);
    if (browser?.isConnected()) return browser;
  }
  launched = chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_FLAGS });
  return launched;
}

/** Ends the shared browser, if one was launched; the runner calls it last. */
export async function closeSharedBrowser() {
  if (!launched) return;
  const browser = await launched.catch(() => null);
  launched = null;
  await browser?.close();
}

/**
 * A browser window of its own (a fresh context of the shared browser), with
 * one page. Every wait of Playwright itself (clicks, navigations, waitForURL)
 * has the one deadline too. `timezoneId` and `locale` set the page's own
 * clock zone and language (for screens that show local days).
 */
export async function openBrowser({ width = 1280, height = 800, timezoneId, locale } = {}) {
  const browser = await sharedBrowser();
  const context = await browser.newContext({ viewport: { width, height }, timezoneId, locale });
  context.setDefaultTimeout(DEADLINE_MS);
  context.setDefaultNavigationTimeout(DEADLINE_MS);
  const page = await context.newPage();
  return {
    context,
    page,
    async close() {
      await context.close();
    },
  };
}

/** The page's own local calendar day, `offset` days from today, written YYYY-MM-DD. */
export const localDayKey = (page, offset = 0) =>
  page.evaluate((days) => {
    const now = new Date();
    const day = new Date(now.getFullYear(), now.getMonth(), now.getDate() + days);
    return `${day.getFullYear()}-${String(day.getMonth() + 1).padStart(2, "0")}-${String(day.getDate()).padStart(2, "0")}`;
  }, offset);
