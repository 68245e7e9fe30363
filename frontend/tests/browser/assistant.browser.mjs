// The note page's assistant panel over the back-end's real answers, with a
// model server of the test's own on 127.0.0.1: a summary shown as the text
// the model wrote (markup included, never as elements), the model's failure
// shown as its message, suggested tags parsed from a numbered, bulleted reply
// and one of them added to the note with a press.
import assert from "node:assert/strict";
import { once } from "node:events";
import { createServer } from "node:http";
import { join } from "node:path";
import { browserSuite, eventually, invokeBackEnd, shots, visible } from "./harness.mjs";
import { firstSignIn } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-41";
const PASSWORD = "Assistant-Keeper-of-2026";

/**
 * A model server that answers chat completions with `answer(messages)`
 * ({status, content} or {status, body}); every request's messages are kept.
 */
async function startModelServer() {
  const fake = {
    chats: [],
    answer: () => ({ status: 200, content: "An answer." }),
  };
  const server = createServer((request, response) => {
    let body = "";
    request.setEncoding("utf8");
    request.on("data", (chunk) => {
      body += chunk;
    });
    request.on("end", () => {
      if (request.method !== "POST" || request.url !== "/v1/chat/completions") {
        response.writeHead(404).end();
        return;
      }
      const { messages } = JSON.parse(body);
      fake.chats.push(messages);
      const { status, content, body: raw } = fake.answer(messages);
      const text = raw ?? JSON.stringify({ choices: [{ message: { role: "assistant", content } }] });
      response.writeHead(status, { "Content-Type": "application/json", Connection: "close" }).end(text);
    });
  });
  server.listen(0, "127.0.0.1");
  await once(server, "listening");
  fake.baseUrl = `http://127.0.0.1:${server.address().port}/v1`;
  fake.close = () => new Promise((done) => server.close(done));
  return fake;
}

const SUMMARY = "- Beans go in first\n- <b>Peas</b> need a net\nWho waters in August?";

export default browserSuite({
  services: async () => ({ model: await startModelServer() }),
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900 },
  prepare: () => ({ notes: {} }),

  tests: [
    [
      "the administrator signs in, a note is written and the model server is chosen",
      async ({ serve, page, model, notes }) => {
        await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
        const note = await invokeBackEnd(serve, "create_document", { title: "Allotment", templateId: "" });
        const [first] = await invokeBackEnd(serve, "get_document_blocks", { documentId: note.id });
        await invokeBackEnd(serve, "update_block", { id: first.id, blockType: "text", content: "  Beans and peas  " });
        await invokeBackEnd(serve, "create_block", {
          documentId: note.id,
          blockType: "text",
          content: "Water daily",
          position: 1,
        });
        await invokeBackEnd(serve, "set_agent_settings", { baseUrl: model.baseUrl, model: "llama3" });
        notes.allotment = note.id;
        const shed = await invokeBackEnd(serve, "create_document", { title: "Shed", templateId: "" });
        const [shedFirst] = await invokeBackEnd(serve, "get_document_blocks", { documentId: shed.id });
        await invokeBackEnd(serve, "update_block", {
          id: shedFirst.id,
          blockType: "text",
          content: "Tools for the [[Allotment]]",
        });
        await invokeBackEnd(serve, "refresh_document_links", { documentId: shed.id });
        notes.shed = shed.id;
      },
    ],
    [
      "a summary is the model's text, its markup shown as written",
      async ({ serve, page, model, notes }) => {
        model.answer = () => ({ status: 200, content: SUMMARY });
        await page.goto(`${serve.origin}/documents/${notes.allotment}`);
        await (await visible(page.getByRole("button", { name: "Summarize note" }))).click();
        const shown = page.getByText("Summary", { exact: true }).locator("xpath=../..").locator("p");
        await eventually("the summary's text", () => shown.textContent(), SUMMARY);
        await eventually("no element made of the reply's markup", () => shown.locator("b").count(), 0);
        await eventually("the note as the model was sent it", () => model.chats.at(-1)?.[1], {
          role: "user",
          content: "# Allotment\n\nBeans and peas\nWater daily",
        });
        await page.screenshot({ path: join(shots, "note-assistant-summary.png"), fullPage: true });
      },
    ],
    [
      "a failing model server's message is shown",
      async ({ page, model }) => {
        model.answer = () => ({ status: 503, body: "loading model" });
        await page.getByRole("button", { name: "Summarize note" }).click();
        await eventually(
          "the model server's failure",
          () => page.getByRole("alert").textContent(),
          "The model server returned 503 Service Unavailable: loading model",
        );
      },
    ],
    [
      "a tag suggestion that fails shows its message as the summary's does: a failing server, and no model chosen",
      async ({ serve, page, model }) => {
        const cases = [
          // First a message other than the summary's failure still on screen.
          {
            what: "no model chosen",
            settings: { baseUrl: model.baseUrl, model: "" },
            message: "No model selected. Open the agent settings and pick one.",
          },
          {
            what: "the model server's failure",
            settings: { baseUrl: model.baseUrl, model: "llama3" },
            message: "The model server returned 503 Service Unavailable: loading model",
          },
        ];
        model.answer = () => ({ status: 503, body: "loading model" });
        for (const { what, settings, message } of cases) {
          await invokeBackEnd(serve, "set_agent_settings", settings);
          await page.getByRole("button", { name: "Suggest tags" }).click();
          await eventually(
            `the tags request's message with ${what}`,
            () => page.getByRole("alert").textContent(),
            message,
          );
          assert.equal(await page.getByText("Suggested tags", { exact: true }).count(), 0, "no suggestions");
        }
        await invokeBackEnd(serve, "set_agent_settings", { baseUrl: model.baseUrl, model: "llama3" });
      },
    ],
    [
      "suggested tags are read out of the reply, and one press adds a tag to the note",
      async ({ serve, page, model, notes }) => {
        model.answer = () => ({ status: 200, content: "1. Garden, 2) Web Dev\n- #Notes, notes" });
        await page.getByRole("button", { name: "Suggest tags" }).click();
        const label = page.getByText("Suggested tags", { exact: true });
        await visible(label);
        const chips = label.locator("xpath=..").getByRole("button");
        await eventually("the parsed tags", () => chips.allTextContents(), ["garden", "web dev", "notes"]);
        await eventually("no alert is left from the failure before", () => page.getByRole("alert").count(), 0);
        await chips.filter({ hasText: "web dev" }).click();
        await eventually(
          "the note's stored tags",
          async () => (await invokeBackEnd(serve, "get_document", { id: notes.allotment })).tags,
          ["web dev"],
        );
        await eventually(
          "the added tag's chip, checked and pressed no more",
          () => chips.filter({ hasText: "web dev" }).isDisabled(),
          true,
        );
        await page.screenshot({ path: join(shots, "note-assistant-tags.png"), fullPage: true });
      },
    ],
    [
      "another note opened from this one shows none of this note's summary or suggestions",
      async ({ page, notes }) => {
        await visible(page.getByText("Summary", { exact: true }));
        const links = page.getByRole("button", { name: /Links to this page/ });
        if ((await links.getAttribute("aria-expanded")) !== "true") await links.click();
        await (await visible(page.locator(`[data-backlink="${notes.shed}"]`))).click();
        await page.waitForURL(new RegExp(`/documents/${notes.shed}$`));
        await visible(page.locator("[data-block-input]").filter({ hasText: "Tools for the" }));
        await eventually(
          "the assistant panel of the other note, empty",
          async () => ({
            offered: await page.getByRole("button", { name: "Summarize note" }).count(),
            summaries: await page.getByText("Summary", { exact: true }).count(),
            suggestions: await page.getByText("Suggested tags", { exact: true }).count(),
          }),
          { offered: 1, summaries: 0, suggestions: 0 },
        );
      },
    ],
  ],
});
