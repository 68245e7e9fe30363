// The five steps of setting the bot up once, from the portal to the relay.
import type { ReactNode } from "react";
import { ExternalLink } from "lucide-react";
import { CopyButton } from "./CopyButton";
import { DISCORD_PORTAL_URL, inviteLink, RELAY_START_COMMAND } from "./discordHelpers";

const Bright = ({ children }: { children: ReactNode }) => (
  <span className="font-medium text-foreground">{children}</span>
);

function Step({ number, title, children }: { number: number; title: string; children: ReactNode }) {
  return (
    <li className="flex gap-3">
      <span className="flex h-7 w-7 shrink-0 items-center justify-center rounded-full bg-discord/20 text-sm font-semibold text-discord-text">
        {number}
      </span>
      <div className="min-w-0 flex-1">
        <h3 className="font-medium">{title}</h3>
        <div className="mt-1 text-sm text-muted-foreground">{children}</div>
      </div>
    </li>
  );
}

export function DiscordSteps({ applicationId, onNotice }: { applicationId: string; onNotice(message: string): void }) {
  const invite = inviteLink(applicationId);
  return (
    <section aria-labelledby="discord-steps" className="glass-card rounded-xl border border-white/10 p-5">
      <h2 id="discord-steps" className="mb-4 text-lg font-semibold">
        Set it up once
      </h2>
      <ol className="flex flex-col gap-5">
        <Step number={1} title="Create the bot">
          Open the{" "}
          <a href={DISCORD_PORTAL_URL} target="_blank" rel="noreferrer" className="text-discord-text underline">
            Discord Developer Portal
          </a>
          , create an application, then add a Bot. Copy its token once.
        </Step>
        <Step number={2} title="Allow it to read messages">
          In the portal open <Bright>Bot → Privileged Gateway Intents</Bright> and turn on{" "}
          <Bright>Message Content Intent</Bright>. Without it the bot only sees commands, not what people type.
        </Step>
        <Step number={3} title="Invite it to your server">
          {invite ? (
            <a
              href={invite}
              target="_blank"
              rel="noreferrer"
              className="mt-1 inline-flex items-center gap-1.5 rounded-md bg-discord px-3 py-1.5 text-sm font-medium text-white hover:bg-discord/80"
            >
              <ExternalLink className="h-3.5 w-3.5" aria-hidden />
              Invite the bot
            </a>
          ) : (
            "Paste the application id to get your invite link."
          )}
        </Step>
        <Step number={4} title="Copy the two ids">
          In Discord enable <Bright>Settings → Advanced → Developer Mode</Bright>, then right-click the server and the
          channel you want and choose <Bright>Copy Server ID</Bright> / <Bright>Copy Channel ID</Bright>.
        </Step>
        <Step number={5} title="Start the relay">
          The bot is a relay program of its own, kept outside this app. Start it in the relay&apos;s folder:
          <pre className="mt-2 overflow-x-auto rounded-md bg-black/50 p-3 font-mono text-xs text-foreground">
            {RELAY_START_COMMAND}
          </pre>
          <div className="mt-2">
            <CopyButton text={RELAY_START_COMMAND} label="Copy" onNotice={onNotice} />
          </div>
        </Step>
      </ol>
    </section>
  );
}
