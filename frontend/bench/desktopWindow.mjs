// The built desktop window (build/ostravellium) for the page's benchmarks:
// WebKitWebDriver under a fresh xvfb-run (screen 1920 x 1080, software
// drawing), in a process group of its own that is ended as a whole; the
// program with its own data and configuration folders; the page's calls sent
// through the window's own bridge; real key presses through WebDriver
// actions; and the processor time of the window's web process, read from
// /proc.
import { spawn, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { repoRoot } from "../tests/browser/harness.mjs";

export const DESKTOP = join(repoRoot, "build", "ostravellium");
const ORIGIN = "ostravellium://localhost";
const LIMIT_MS = 120000;

async function freePort() {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once("error", fail);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

/** Answers `read()` once it is truthy; past the deadline it throws, naming `what`. */
export async function waitFor(what, read, timeout = LIMIT_MS) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await read();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`waited ${timeout} ms for ${what}`);
    await sleep(50);
  }
}

/** The live processes of a process group: [{pid, name, ticks}] with user + system clock ticks. */
function groupProcesses(group) {
  const found = [];
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${name}/stat`, "utf8");
    } catch {
      continue;
    }
    const open = stat.indexOf("(");
    const close = stat.lastIndexOf(")");
    const fields = stat.slice(close + 2).split(" ");
    // After "(comm) ": state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime stime
    if (Number(fields[2]) !== group) continue;
    found.push({
      pid: Number(name),
      name: stat.slice(open + 1, close),
      ticks: Number(fields[11]) + Number(fields[12]),
    });
  }
  return found;
}

const TICKS_PER_SECOND = Number(spawnSync("getconf", ["CLK_TCK"]).stdout?.toString().trim()) || 100;

/** One run of the desktop window, driven through WebKitWebDriver. */
export async function openDesktop({ initialPassword }) {
  if (!existsSync(DESKTOP)) throw new Error(`${DESKTOP} is missing: bash scripts/build.sh ostravellium`);
  const home = mkdtempSync(join(tmpdir(), "ostravellium-desktop-bench-"));
  const port = await freePort();
  const driver = spawn(
    "xvfb-run",
    ["-a", "-f", join(home, "Xauthority"), "-s", "-screen 0 1920x1080x24", "WebKitWebDriver", `--port=${port}`],
    {
      detached: true,
      stdio: "ignore",
      env: {
        ...process.env,
        HOME: home,
        OSTRAVELLIUM_TEST_AUTOMATION: "1",
        GDK_BACKEND: "x11",
        WAYLAND_DISPLAY: "",
        XDG_DATA_HOME: join(home, "data"),
        XDG_CONFIG_HOME: join(home, "config"),
        XDG_CACHE_HOME: join(home, "cache"),
        OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD: initialPassword,
      },
    },
  );
  const group = driver.pid;
  const base = `http://127.0.0.1:${port}`;
  const request = async (method, path, body) => {
    const answer = await fetch(base + path, {
      method,
      headers: { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(LIMIT_MS + 10000),
    });
    const parsed = await answer.json();
    if (parsed.value && parsed.value.error) throw new Error(`${method} ${path}: ${parsed.value.message}`);
    return parsed.value;
  };
  await waitFor("WebKitWebDriver to answer its status", () =>
    fetch(`${base}/status`).then(
      (answer) => answer.ok,
      () => false,
    ),
  );
  const created = await request("POST", "/session", {
    capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary: DESKTOP, args: [] } } },
  });
  const session = `/session/${created.sessionId}`;
  await request("POST", `${session}/timeouts`, { script: LIMIT_MS, pageLoad: LIMIT_MS });

  const window = {
    /** The program's data folder (its database is there). */
    dataDir: join(home, "data", "com.ostravellium.pro"),
    /** The value the function body `script` returns; `args` are its arguments. */
    execute: (script, args = []) => request("POST", `${session}/execute/sync`, { script, args }),
    /** The value an async function body's result resolves to. */
    evaluate: (body, args = []) =>
      request("POST", `${session}/execute/async`, {
        script: `const done = arguments[arguments.length - 1];
          Promise.resolve().then(async () => { ${body} }).then(done, (e) => done({ __failed: String(e) }));`,
        args,
      }).then((value) => {
        if (value && value.__failed) throw new Error(value.__failed);
        return value;
      }),
    navigate: (path) => request("POST", `${session}/url`, { url: path.startsWith("about:") ? path : ORIGIN + path }),
    /** One page call through the window's bridge; its result, or a thrown error. */
    call: (name, args = {}) =>
      window.evaluate(
        `const reply = await window.__OSTRAVELLIUM_IPC__(arguments[0], arguments[1]);
         const envelope = typeof reply === "string" ? JSON.parse(reply) : reply;
         if ("err" in envelope) throw new Error(envelope.err);
         return envelope.ok;`,
        [name, args],
      ),
    /** A real click on the first element matching `css`. */
    async click(css) {
      const found = await request("POST", `${session}/element`, { using: "css selector", value: css });
      const id = Object.values(found)[0];
      await request("POST", `${session}/element/${id}/click`, {});
    },
    /** Real key presses: `text` typed into the first element matching `css`. */
    async type(css, text) {
      const found = await request("POST", `${session}/element`, { using: "css selector", value: css });
      const id = Object.values(found)[0];
      await request("POST", `${session}/element/${id}/value`, { text });
    },
    /** One chord of real keys: each goes down in order and comes up in reverse. */
    async chord(keys) {
      const down = keys.map((value) => ({ type: "keyDown", value }));
      const up = [...keys].reverse().map((value) => ({ type: "keyUp", value }));
      await request("POST", `${session}/actions`, {
        actions: [{ type: "key", id: "keys", actions: [...down, ...up] }],
      });
    },
    /** Real presses of the keys of `text` into whatever has the focus, `gapMs` apart. */
    async press(text, gapMs) {
      for (const key of text) {
        await request("POST", `${session}/actions`, {
          actions: [
            {
              type: "key",
              id: "keys",
              actions: [
                { type: "keyDown", value: key },
                { type: "keyUp", value: key },
              ],
            },
          ],
        });
        await sleep(gapMs);
      }
    },
    /** The ids of the window's web processes (the pages' processes, not the network one). */
    webProcesses: () =>
      groupProcesses(group)
        .filter((one) => one.name.startsWith("WebKitWebProces"))
        .map((one) => one.pid),
    /** The share of one core the group's web processes used over `ms` (0.25 is a quarter of a core). */
    async webProcessLoad(ms) {
      const ticks = () =>
        groupProcesses(group)
          .filter((one) => one.name.startsWith("WebKitWebProces"))
          .reduce((sum, one) => sum + one.ticks, 0);
      const before = ticks();
      const started = performance.now();
      await sleep(ms);
      const used = (ticks() - before) / TICKS_PER_SECOND;
      return used / ((performance.now() - started) / 1000);
    },
    async close() {
      try {
        await request("DELETE", session);
      } catch {
        // The group is ended below whatever the driver answers.
      }
      try {
        process.kill(-group, "SIGTERM");
      } catch {
        // Already gone.
      }
      await sleep(1000);
      try {
        process.kill(-group, "SIGKILL");
      } catch {
        // Already gone.
      }
      rmSync(home, { recursive: true, force: true });
    },
  };
  return window;
}

/** Signs in as the administrator through the window's bridge, with a new password and `features`, and reloads. */
export async function signInThroughBridge(
  window,
  { initialPassword, password, features = ["documents", "daily", "tags"] },
) {
  await window.navigate("/");
  await waitFor("the page's bridge", () => window.execute("return typeof window.__OSTRAVELLIUM_IPC__ === 'function';"));
  await window.call("profile_login", { username: "admin", password: initialPassword });
  await window.call("profile_change_password", { currentPassword: initialPassword, newPassword: password });
  await window.call("profile_set_features", { features });
}
