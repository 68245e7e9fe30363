// The Discord setup's calls, one back-end command each. `call` is the door
// they go through: the page's `invoke`, or a test's stand-in.
import type { DiscordSettings } from "../records";
import { type Invoke, invoke } from "../invoke";

export function discordClient(call: Invoke = invoke) {
  return {
    getSettings: () => call("get_discord_settings", {}),
    saveSettings: (settings: DiscordSettings) => call("save_discord_settings", { settings }),
    checkSetup: (token: string, guildId: string, channelId: string) =>
      call("check_discord_setup", { token, guildId, channelId }),
  };
}
