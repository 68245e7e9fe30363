// The agents screen over the back-end's real agents, with the stand-in model
// server on 127.0.0.1: an agent made, the model chosen through the settings
// dialog's search, a conversation whose first message names it and whose
// replies show as plain text, a late reply kept out of the conversation the
// person moved to, remembered facts arriving after the third exchange, and
// agents deleted down to the empty screen.
import assert from "node:assert/strict";
import { join } from "node:path";
import { startFakeModelServer } from "./fakeModelServer.mjs";
import { browserSuite, eventually, invokeBackEnd, shots, visible, whileHeld } from "./harness.mjs";
import { firstSignIn } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-27";
const PASSWORD = "Agents-Keeper-of-2026";
const EXTRACTION = "You extract durable facts";

const messageTexts = (page) => page.getByTestId("agent-message").allInnerTexts();
const rowsOf = (page, list) => page.getByRole("list", { name: list }).getByRole("listitem");
const composer = (page) => page.getByRole("textbox", { name: "Message" });

/** Accepts the next confirm dialog and answers its question. */
function acceptNextDialog(page) {
  return new Promise((done) => {
    page.once("dialog", async (dialog) => {
      const question = dialog.message();
      await dialog.accept();
      done(question);
    });
  });
}

export default browserSuite({
  services: async () => ({ model: await startFakeModelServer() }),
  serve: { initialPassword: INITIAL },
  window: { width: 1400, height: 900 },
  prepare: () => ({ ids: {} }),

  tests: [
    [
      "without agents the screen offers the first one and no model is chosen",
      async ({ serve, page }) => {
        await firstSignIn(page, serve, { initialPassword: INITIAL, password: PASSWORD });
        await page.goto(`${serve.origin}/agents`);
        await visible(page.getByRole("heading", { name: "Create your first agent" }));
        await visible(page.getByText("0 agents · conversations and memory are saved locally"));
        await visible(page.getByText("No agents yet. Create one to start."));
        await visible(page.getByRole("button", { name: "Choose a model" }));
        await page.screenshot({ path: join(shots, "agents-empty.png") });
      },
    ],
    [
      "an agent is made; sending without a model opens the settings, whose search fills the model",
      async ({ serve, page, model }) => {
        await page.getByRole("button", { name: "New agent" }).first().click();
        const dialog = await visible(page.getByRole("dialog", { name: "New agent" }));
        const create = dialog.getByRole("button", { name: "Create" });
        await dialog.getByLabel("Name").fill("   ");
        await eventually("Create to stay disabled for a blank name", () => create.isDisabled(), true);
        await dialog.getByLabel("Name").fill("  Gardener ");
        await dialog.getByLabel("Instructions").fill("  Short answers about the allotment.  ");
        await page.screenshot({ path: join(shots, "agents-new-agent.png") });
        await create.click();
        await visible(page.getByText("1 agent · conversations and memory are saved locally"));
        await visible(page.getByText("Short answers about the allotment.", { exact: true }));
        await visible(page.getByText("Gardener is ready.", { exact: false }));
        await visible(page.getByRole("button", { name: "Start the first conversation" }));
        const [made] = await invokeBackEnd(serve, "list_agents");
        assert.deepEqual(
          [made.name, made.instructions],
          ["Gardener", "Short answers about the allotment."],
          "the agent is stored trimmed",
        );

        await composer(page).fill("Plan the raised beds");
        await composer(page).press("Enter");
        await visible(page.getByText("No model selected yet. Open the agent settings and pick one."));
        const settings = await visible(page.getByRole("dialog", { name: "Local model" }));
        await eventually(
          "the dialog to show the stored address",
          () => settings.getByLabel("Server URL").inputValue(),
          "http://localhost:11434/v1",
        );
        await eventually(
          "the Ollama preset to show active",
          () => settings.getByRole("button", { name: "Ollama" }).getAttribute("aria-pressed"),
          "true",
        );
        await eventually(
          "the typed text to stay in the composer",
          () => composer(page).inputValue(),
          "Plan the raised beds",
        );

        // "Find" pressed by the keyboard with no server there: disabled while its call runs, it
        // leaves the focus inside the dialog, and takes it back once the failure is shown.
        await settings.getByLabel("Server URL").fill("http://127.0.0.1:9/v1");
        const find = settings.getByRole("button", { name: "Find" });
        await find.focus();
        await whileHeld(page, "list_local_models", async () => {
          await page.keyboard.press("Enter");
          await eventually("Find disabled while its call runs", () => find.isDisabled(), true);
          await eventually(
            "the focus kept inside the dialog while Find runs",
            () => settings.evaluate((dialog) => dialog.contains(document.activeElement)),
            true,
          );
        });
        await eventually("Find enabled again after the failure", () => find.isDisabled(), false);
        await eventually(
          "the focus back on Find",
          () => find.evaluate((button) => button === document.activeElement),
          true,
        );

        await settings.getByLabel("Server URL").fill(model.baseUrl);
        await eventually(
          "no preset to show active",
          () => settings.getByRole("button", { name: "Ollama" }).getAttribute("aria-pressed"),
          "false",
        );
        await settings.getByRole("button", { name: "Find" }).click();
        await visible(settings.getByText("1 model found: fake-chat"));
        await eventually(
          "the one model found to fill the field",
          () => settings.getByLabel("Model").inputValue(),
          "fake-chat",
        );
        await page.screenshot({ path: join(shots, "agents-settings.png") });
        await settings.getByRole("button", { name: "Save" }).click();
        await visible(page.getByRole("button", { name: "fake-chat" }));
        await eventually("the dialog to close", () => page.getByRole("dialog", { name: "Local model" }).count(), 0);
        await eventually("the error line to clear", () => page.getByRole("alert").count(), 0);
        await eventually("the back-end to hold the settings", () => invokeBackEnd(serve, "get_agent_settings"), {
          base_url: model.baseUrl,
          model: "fake-chat",
        });
      },
    ],
    [
      "the first message starts a conversation named by it and the reply shows as plain text",
      async ({ serve, page, model, ids }) => {
        model.say("Start with <i>soil</i>.\nThen the beds.");
        await composer(page).fill("Plan the raised beds");
        await composer(page).press("Shift+Enter");
        await composer(page).pressSequentially("before <b>spring</b>");
        await eventually(
          "Shift+Enter to add a line",
          () => composer(page).inputValue(),
          "Plan the raised beds\nbefore <b>spring</b>",
        );
        await page.getByRole("button", { name: "Send" }).click();
        await eventually("the exchange to show", () => messageTexts(page), [
          "Plan the raised beds\nbefore <b>spring</b>",
          "AGENT\nStart with <i>soil</i>.\nThen the beds.",
        ]);
        await eventually(
          "the model's markup to stay text",
          () => page.getByTestId("agent-messages").locator("i, b").count(),
          0,
        );
        await eventually("the composer to empty", () => composer(page).inputValue(), "");
        const [agent] = await invokeBackEnd(serve, "list_agents");
        const [session] = await invokeBackEnd(serve, "list_agent_sessions", { agentId: agent.id });
        Object.assign(ids, { agent: agent.id, first: session.id });
        // One line: the row and the title line run the title's line break into a space.
        const oneLine = session.title.replace(/\s+/g, " ");
        await eventually(
          "the conversation row to take the first message's title",
          () => rowsOf(page, "Conversations").allInnerTexts(),
          [oneLine],
        );
        await eventually(
          "the title line to show it",
          () => page.getByTestId("conversation-title").innerText(),
          oneLine,
        );
        assert.match(session.title, /^Plan the raised beds/, "the conversation is titled by its first message");
        await page.screenshot({ path: join(shots, "agents-conversation.png") });
      },
    ],
    [
      "a reply that arrives after the person started another conversation stays out of it",
      async ({ serve, page, model, ids }) => {
        model.say("Turn it every week.");
        const release = model.hold();
        await composer(page).fill("What about the compost?");
        await composer(page).press("Enter");
        await visible(page.getByTestId("agent-thinking").getByText("fake-chat is thinking"));
        await eventually(
          "the send to wait at the model",
          () => model.seen.filter((r) => r.path === "/v1/chat/completions").length,
          2,
        );
        await page.screenshot({ path: join(shots, "agents-thinking.png") });
        await page.getByRole("button", { name: "New chat" }).click();
        await eventually("the new conversation to be shown", () => rowsOf(page, "Conversations").count(), 2);
        await eventually(
          "the new conversation to be selected",
          () => page.getByTestId("conversation-title").innerText(),
          "New chat",
        );
        release();
        await eventually(
          "the back-end to store the late reply",
          async () => (await invokeBackEnd(serve, "list_agent_messages", { sessionId: ids.first })).length,
          4,
        );
        await eventually("the send to end", () => composer(page).isEnabled(), true);
        await eventually("the pending bubble to go", () => page.getByTestId("agent-thinking").count(), 0);
        assert.deepEqual(await messageTexts(page), [], "the new conversation shows no message of the other one");
        await visible(page.getByText("Gardener is ready.", { exact: false }));

        await rowsOf(page, "Conversations")
          .filter({ hasText: "Plan the raised beds" })
          .getByRole("button")
          .first()
          .click();
        await eventually(
          "the first conversation to show the late reply",
          () => messageTexts(page),
          (texts) => texts.length === 4 && texts[3] === "AGENT\nTurn it every week.",
        );
      },
    ],
    [
      "the third exchange brings two remembered facts to the top of the memory list",
      async ({ page, model }) => {
        model.say((messages) =>
          String(messages[0]?.content).startsWith(EXTRACTION)
            ? '["Grows tomatoes in raised beds", "Prefers compost over feed"]'
            : "Noted.",
        );
        await visible(page.getByText("Nothing remembered yet.", { exact: false }));
        await composer(page).fill("I grow tomatoes.");
        await composer(page).press("Enter");
        await eventually("the memory list to show the two facts", () => rowsOf(page, "Memory").allInnerTexts(), [
          "Grows tomatoes in raised beds",
          "Prefers compost over feed",
        ]);
        await eventually("the memory count", () => page.getByTestId("memory-count").innerText(), "2");
        await page.screenshot({ path: join(shots, "agents-memory.png") });
        const fact = rowsOf(page, "Memory").first();
        await fact.hover();
        await fact.getByRole("button", { name: "Forget this" }).click();
        await eventually("the forgotten fact to leave", () => rowsOf(page, "Memory").allInnerTexts(), [
          "Prefers compost over feed",
        ]);
      },
    ],
    [
      "deleting the selected agent selects the first left, and the last one leaves the empty screen",
      async ({ serve, page }) => {
        await page.getByRole("button", { name: "New agent" }).first().click();
        const dialog = await visible(page.getByRole("dialog", { name: "New agent" }));
        await dialog.getByLabel("Name").fill("Editor");
        await dialog.getByLabel("Name").press("Enter");
        await eventually("the new agent to come first, selected", () => rowsOf(page, "Agents").allInnerTexts(), [
          "Editor",
          "Gardener",
        ]);
        await visible(page.getByText("No instructions yet"));

        for (const [name, left] of [
          ["Editor", ["Gardener"]],
          ["Gardener", []],
        ]) {
          const row = rowsOf(page, "Agents").filter({ hasText: name });
          await row.hover();
          const asked = acceptNextDialog(page);
          await row.getByRole("button", { name: "Delete agent" }).click();
          const question = await asked;
          assert.equal(question, `Delete "${name}" and everything it remembers?`);
          await eventually(
            `the agents left after deleting ${name}`,
            async () => (await invokeBackEnd(serve, "list_agents")).map((a) => a.name),
            left,
          );
          if (left.length > 0) {
            await eventually(
              "the agent left to be selected",
              () => page.getByTestId("conversation-title").innerText(),
              /^Plan the raised beds/,
            );
          }
        }
        await visible(page.getByRole("heading", { name: "Create your first agent" }));
        await visible(page.getByText("0 agents · conversations and memory are saved locally"));
      },
    ],
  ],
});
