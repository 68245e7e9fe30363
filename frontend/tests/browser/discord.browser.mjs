// The Discord setup screen against a fake Discord API on 127.0.0.1: the
// back-end's problems shown line by line, the setup saved and shown as
// stored, a connection test that reaches the fake with the bot's token, and
// the relay's configuration text on the clipboard.
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { join } from "node:path";
import { browserSuite, eventually, invokeBackEnd, shots, visible } from "./harness.mjs";
import { administratorSignsIn } from "./vault.mjs";

const INITIAL = "Printed-By-The-Installer-64";
const PASSWORD = "Relay-Bot-Setup-2026";
const TOKEN = "MTIzNDU2Nzg5MDEyMzQ1Njc4.GaBcDe.abcdefghijklmnopqrstuvwxyz0123";
const APPLICATION = "112233445566778899";
const GUILD = "223344556677889900";
const CHANNELS = ["334455667788990011", "445566778899001122"];

/** A small stand-in for Discord's v10 API: the bot, one server and its channels, for the right token only. */
async function fakeDiscord() {
  const requests = [];
  const server = createServer((request, response) => {
    requests.push({ path: request.url, authorization: request.headers.authorization });
    const reply = (status, body) => {
      response.writeHead(status, { "Content-Type": "application/json" });
      response.end(JSON.stringify(body));
    };
    if (request.headers.authorization !== `Bot ${TOKEN}`) return reply(401, { message: "401: Unauthorized" });
    if (request.url === "/api/v10/users/@me")
      return reply(200, { id: "998877665544332211", username: "Garden Relay", bot: true });
    if (request.url === `/api/v10/guilds/${GUILD}`) return reply(200, { id: GUILD, name: "Allotment Club" });
    const channel = /^\/api\/v10\/channels\/(\d+)$/.exec(request.url ?? "");
    if (channel && CHANNELS.includes(channel[1]))
      return reply(200, { id: channel[1], name: "seedlings", guild_id: GUILD });
    return reply(404, { message: "Unknown" });
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return {
    api: `http://127.0.0.1:${server.address().port}/api/v10`,
    requests,
    close: () => new Promise((done) => server.close(done)),
  };
}

const field = (page, label) => page.getByLabel(label, { exact: true });
const messageLine = (page) => page.locator('[role="alert"], [role="status"]').first();

export default browserSuite({
  services: async () => ({ discord: await fakeDiscord() }),
  serve: ({ discord }) => ({ initialPassword: INITIAL, env: { OSTRAVELLIUM_TEST_DISCORD_API: discord.api } }),
  window: { width: 1400, height: 1000 },
  async prepare({ serve, browser }) {
    await browser.context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: serve.origin });
  },

  tests: [
    administratorSignsIn({ initialPassword: INITIAL, password: PASSWORD }),
    [
      "saving an empty form shows each problem on its own line",
      async ({ serve, page }) => {
        await page.goto(`${serve.origin}/discord`);
        await visible(page.getByRole("heading", { name: "Discord", exact: true }));
        await eventually(
          "the default model address in the form",
          () => field(page, "Ollama address").inputValue(),
          "http://127.0.0.1:11434/v1",
        );
        await eventually(
          "Test connection disabled without a token and a channel",
          () => page.getByRole("button", { name: "Test connection" }).isDisabled(),
          true,
        );
        await page.getByRole("button", { name: "Save setup" }).click();
        await eventually(
          "the three problems of an empty form",
          async () => (await page.getByRole("alert").innerText()).split("\n"),
          [
            "Paste the bot token from the Developer Portal.",
            "The application id is needed to build the invite link.",
            "Add at least one channel id the bot should answer in.",
          ],
        );
        await page.screenshot({ path: join(shots, "discord-problems.png"), fullPage: true });
      },
    ],
    [
      "the setup is saved, shown as stored, checked against Discord and copied as the relay's .env",
      async ({ serve, page, discord }) => {
        await eventually(
          "no invite link yet",
          () => page.getByText("Paste the application id to get your invite link.").count(),
          1,
        );
        await field(page, "Bot token").fill(TOKEN);
        await field(page, "Application id").fill(APPLICATION);
        await field(page, "Server id").fill(GUILD);
        await field(page, "Channel ids").fill(`${CHANNELS[0]}, ${CHANNELS[1]} ${CHANNELS[0]}`);
        await eventually("the channel count", () => page.getByText("2 added").count(), 1);
        const invite = await visible(page.getByRole("link", { name: "Invite the bot" }));
        assert.match(
          await invite.getAttribute("href"),
          new RegExp(`client_id=${APPLICATION}&scope=bot%20applications.commands&permissions=274877975552$`),
        );

        await page.getByRole("button", { name: "Save setup" }).click();
        await eventually("the saved notice", () => messageLine(page).innerText(), "Setup saved to this vault.");
        await eventually(
          "the channel ids as stored",
          () => field(page, "Channel ids").inputValue(),
          CHANNELS.join(","),
        );
        await visible(page.getByText("saved: MTIzN…0123"));
        const stored = await invokeBackEnd(serve, "get_discord_settings", {});
        assert.equal(stored.channel_id, CHANNELS.join(","));
        assert.equal(stored.application_id, APPLICATION);

        await page.getByRole("button", { name: "Test connection" }).click();
        await eventually("the connected notice", () => messageLine(page).innerText(), "Connected as Garden Relay.");
        const report = page.getByRole("region", { name: "Discord says" });
        await eventually(
          "the server and channel Discord named",
          async () =>
            (await report.innerText()).includes("Allotment Club") && (await report.innerText()).includes("#seedlings"),
          true,
        );
        assert.ok(
          discord.requests.some(
            (r) => r.path === `/api/v10/channels/${CHANNELS[0]}` && r.authorization === `Bot ${TOKEN}`,
          ),
          "the channel was asked for with the bot's token",
        );

        await page.getByRole("button", { name: "Copy .env" }).click();
        await eventually("the copy notice", () => messageLine(page).innerText(), "Copy .env");
        const copied = await page.evaluate(() => navigator.clipboard.readText());
        assert.equal(
          copied,
          `DISCORD_BOT_TOKEN=${TOKEN}\nDISCORD_CHANNEL_ID=${CHANNELS.join(",")}\nDISCORD_GUILD_ID=${GUILD}\nOLLAMA_BASE_URL=http://127.0.0.1:11434/v1\n`,
        );
        // The relay is not shipped with the program: the texts name no folder of ours.
        await visible(page.getByText("paste it into the file .env in the relay's folder", { exact: false }));
        assert.equal(await page.getByText("discord-bot").count(), 0, "no discord-bot folder is named");
        await page.getByRole("button", { name: "Copy", exact: true }).click();
        await eventually(
          "the start command copied",
          () => page.evaluate(() => navigator.clipboard.readText()),
          "npm start",
        );
        await page.screenshot({ path: join(shots, "discord-connected.png"), fullPage: true });

        // A fresh visit loads what was stored.
        await page.reload();
        await eventually(
          "the stored application id after a reload",
          () => field(page, "Application id").inputValue(),
          APPLICATION,
        );
        await eventually("the token kept masked", () => field(page, "Bot token").getAttribute("type"), "password");
      },
    ],
    [
      "a token Discord refuses shows Discord's answer and no report",
      async ({ page }) => {
        await field(page, "Bot token").fill(`${TOKEN.slice(0, -4)}WXYZ`);
        await page.getByRole("button", { name: "Test connection" }).click();
        await eventually(
          "Discord's refusal",
          () => page.getByRole("alert").innerText(),
          /^Discord rejected that bot token \(401\)/,
        );
        await eventually("no report", () => page.getByRole("region", { name: "Discord says" }).count(), 0);
      },
    ],
  ],
});
