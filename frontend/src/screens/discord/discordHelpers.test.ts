import { describe, expect, it } from "vitest";
import {
  buildRelayEnv,
  canTest,
  defaultDiscordSettings,
  inviteLink,
  isDiscordId,
  maskToken,
  splitChannelIds,
} from "./discordHelpers";

const TOKEN = "MTIzNDU2Nzg5MDEyMzQ1Njc4.GaBcDe.abcdefghijklmnopqrstuvwxyz0123";

describe("ids", () => {
  it.each([
    ["1234567890123456", false],
    ["12345678901234567", true],
    [" 123456789012345678 ", true],
    ["12345678901234567890", true],
    ["123456789012345678901", false],
    ["12345678901234567a", false],
    ["١٢٣٤٥٦٧٨٩٠١٢٣٤٥٦٧٨", false],
    ["", false],
  ])("%j is a Discord id: %s", (text, expected) => {
    expect(isDiscordId(text)).toBe(expected);
  });
});

describe("channel lists", () => {
  it.each([
    ["123456789012345678, 1234567890123456789 123456789012345678", ["123456789012345678", "1234567890123456789"]],
    ["  ,, \n\t", []],
    ["b,a\nb ,c", ["b", "a", "c"]],
    ["", []],
  ])("%j lists %j", (text, ids) => {
    expect(splitChannelIds(text)).toEqual(ids);
  });
});

describe("the invite link", () => {
  it("needs an application id of 17 to 20 digits", () => {
    expect(inviteLink("1234567890123456")).toBeNull();
    expect(inviteLink(" 12345678901234567 ")).toBe(
      "https://discord.com/api/oauth2/authorize?client_id=12345678901234567&scope=bot%20applications.commands&permissions=274877975552",
    );
    // Whatever else is typed never reaches the address.
    expect(inviteLink("12345678901234567&scope=admin")).toBeNull();
  });
});

describe("the masked token", () => {
  it.each([
    ["", "not set"],
    ["   ", "not set"],
    ["abcdefghij", "••••••••"],
    ["abcdefghijkl", "••••••••"],
    [TOKEN, "MTIzN…0123"],
    [`  ${"x".repeat(36)}WXYZ  `, "xxxxx…WXYZ"],
  ])("%j shows as %j", (token, shown) => {
    expect(maskToken(token)).toBe(shown);
  });
});

describe("the relay environment", () => {
  const form = (fields: Partial<typeof defaultDiscordSettings>) => ({
    ...defaultDiscordSettings,
    token: ` ${TOKEN} `,
    ...fields,
  });

  it.each([
    [
      "every field",
      form({
        channel_id: "123456789012345678, 1234567890123456789 123456789012345678",
        guild_id: " 111111111111111111 ",
        base_url: "http://10.0.0.5:11434/v1//",
        model: " llama3.2 ",
      }),
      `DISCORD_BOT_TOKEN=${TOKEN}\nDISCORD_CHANNEL_ID=123456789012345678,1234567890123456789\nDISCORD_GUILD_ID=111111111111111111\nOLLAMA_BASE_URL=http://10.0.0.5:11434/v1\nOLLAMA_MODEL=llama3.2\n`,
    ],
    [
      "no server id and no model: three lines",
      form({ channel_id: "123456789012345678" }),
      `DISCORD_BOT_TOKEN=${TOKEN}\nDISCORD_CHANNEL_ID=123456789012345678\nOLLAMA_BASE_URL=http://127.0.0.1:11434/v1\n`,
    ],
    [
      "a blank address gives the default",
      form({ channel_id: "123456789012345678", base_url: "  //  " }),
      `DISCORD_BOT_TOKEN=${TOKEN}\nDISCORD_CHANNEL_ID=123456789012345678\nOLLAMA_BASE_URL=http://127.0.0.1:11434/v1\n`,
    ],
  ])("%s", (_what, settings, text) => {
    expect(buildRelayEnv(settings)).toBe(text);
  });

  it("a test needs a token and a channel id", () => {
    expect(canTest(form({ channel_id: "" }))).toBe(false);
    expect(canTest(form({ channel_id: " , " }))).toBe(false);
    expect(canTest(form({ token: " ", channel_id: "123456789012345678" }))).toBe(false);
    expect(canTest(form({ channel_id: "123456789012345678" }))).toBe(true);
  });
});
