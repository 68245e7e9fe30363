// One message of a conversation: the person's on the right, tinted; the
// agent's on the left, framed, under a small label. Always plain text.
import { cn } from "../../text/cn";

export function AgentMessageBubble({ role, content }: { role: string; content: string }) {
  const mine = role === "user";
  return (
    <div
      className={cn("flex", mine ? "justify-end" : "justify-start")}
      data-testid="agent-message"
      data-role={mine ? "user" : "assistant"}
    >
      <div className="max-w-[75%]">
        {mine ? null : <div className="mb-1 text-[11px] uppercase tracking-wide text-muted-foreground">Agent</div>}
        <div
          className={cn(
            "whitespace-pre-wrap break-words rounded-lg px-3 py-2 text-sm leading-relaxed",
            mine ? "bg-electric-blue/20 text-foreground" : "glass-card border border-white/10",
          )}
        >
          {content}
        </div>
      </div>
    </div>
  );
}
