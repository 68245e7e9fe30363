import type { ReactNode } from "react";
import type { DiscordCheckReport } from "../../backend/records";

function Row({ name, children }: { name: string; children: ReactNode }) {
  return (
    <div className="flex gap-3">
      <dt className="w-20 shrink-0 text-muted-foreground">{name}</dt>
      <dd className="min-w-0 flex-1">{children}</dd>
    </div>
  );
}

/** What Discord answered to the last successful test. */
export function DiscordReport({ report }: { report: DiscordCheckReport }) {
  return (
    <section aria-labelledby="discord-report" className="glass-card rounded-xl border border-white/10 p-5">
      <h2 id="discord-report" className="mb-3 text-lg font-semibold">
        Discord says
      </h2>
      <dl className="flex flex-col gap-2 text-sm">
        <Row name="Bot">
          {report.bot_name}
          {report.bot_id ? <span className="ml-2 font-mono text-xs text-muted-foreground">{report.bot_id}</span> : null}
        </Row>
        <Row name="Server">{report.guild_name ?? "not checked"}</Row>
        <Row name="Channel">{report.channel_name ?? "not checked"}</Row>
      </dl>
      {report.notes.length > 0 ? (
        <ul className="mt-3 list-disc space-y-1 pl-5 text-sm text-muted-foreground">
          {report.notes.map((note, index) => (
            <li key={index}>{note}</li>
          ))}
        </ul>
      ) : null}
    </section>
  );
}
