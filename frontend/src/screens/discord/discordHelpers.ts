// The texts of the Discord setup screen: id checks, the channel list, the bot's
// invite link, the masked token and the relay's configuration text.
import type { DiscordSettings } from "../../backend/records";

/** View Channels, Send Messages, Read Message History and Send Messages in Threads. */
export const DISCORD_INVITE_PERMISSIONS = "274877975552";
export const DISCORD_PORTAL_URL = "https://discord.com/developers/applications";
const DISCORD_AUTHORIZE_URL = "https://discord.com/api/oauth2/authorize";
/** The model server on this machine. */
export const DEFAULT_MODEL_ADDRESS = "http://127.0.0.1:11434/v1";
/** The relay's start command, run in the relay's own folder. */
export const RELAY_START_COMMAND = "npm start";

export const defaultDiscordSettings: DiscordSettings = {
  token: "",
  application_id: "",
  guild_id: "",
  channel_id: "",
  base_url: DEFAULT_MODEL_ADDRESS,
  model: "",
};

/** Whether the trimmed text is a Discord id: 17 to 20 ASCII digits. */
export const isDiscordId = (text: string) => /^[0-9]{17,20}$/.test(text.trim());

/** The channel ids of a text, split at white space and commas, without repeats, in first-seen order. */
export function splitChannelIds(text: string): string[] {
  const ids: string[] = [];
  for (const piece of text.split(/[\s,]+/)) {
    const id = piece.trim();
    if (id !== "" && !ids.includes(id)) ids.push(id);
  }
  return ids;
}

/** The bot's invite link for the application id, or null while the id is not a Discord id. */
export function inviteLink(applicationId: string): string | null {
  const id = applicationId.trim();
  if (!isDiscordId(id)) return null;
  return `${DISCORD_AUTHORIZE_URL}?client_id=${id}&scope=bot%20applications.commands&permissions=${DISCORD_INVITE_PERMISSIONS}`;
}

/** The token as it may be shown: never more than its first five and last four characters. */
export function maskToken(token: string): string {
  const text = token.trim();
  if (text === "") return "not set";
  if (text.length <= 12) return "••••••••";
  return `${text.slice(0, 5)}…${text.slice(-4)}`;
}

/** The relay's configuration text, one KEY=value line each, ending with a line feed. */
export function buildRelayEnv(form: DiscordSettings): string {
  const lines = [
    `DISCORD_BOT_TOKEN=${form.token.trim()}`,
    `DISCORD_CHANNEL_ID=${splitChannelIds(form.channel_id).join(",")}`,
  ];
  const guild = form.guild_id.trim();
  if (guild !== "") lines.push(`DISCORD_GUILD_ID=${guild}`);
  lines.push(`OLLAMA_BASE_URL=${form.base_url.trim().replace(/\/+$/, "") || DEFAULT_MODEL_ADDRESS}`);
  const model = form.model.trim();
  if (model !== "") lines.push(`OLLAMA_MODEL=${model}`);
  return `${lines.join("\n")}\n`;
}

/** The form may be tested once a token and at least one channel id are there. */
export const canTest = (form: DiscordSettings) =>
  form.token.trim() !== "" && splitChannelIds(form.channel_id).length > 0;
