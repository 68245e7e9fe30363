// The chosen agent's conversation: its title and model, the messages with the
// one being sent, the error, and the composer (Enter sends, Shift+Enter is a
// new line).
import { SendHorizontal } from "lucide-react";
import { IconButton } from "../../ui/IconButton";
import type { Agent } from "../../backend/records";
import { AgentErrorLine } from "./AgentErrorLine";
import { AgentMessageBubble } from "./AgentMessageBubble";
import type { AgentsScreenView } from "./useAgentsScreen";

export function ConversationPane({ screen, agent }: { screen: AgentsScreenView; agent: Agent }) {
  const { session, model, messages, pendingText, error, scroller } = screen;
  return (
    <>
      <div className="flex items-start justify-between gap-4 border-b border-white/10 px-6 py-3">
        <div className="min-w-0">
          <h2 className="truncate text-lg font-semibold" data-testid="conversation-title">
            {session ? session.title : agent.name}
          </h2>
          <p className="truncate text-sm text-muted-foreground">{agent.instructions.trim() || "No instructions yet"}</p>
        </div>
        <span className="shrink-0 rounded-full border border-electric-blue/40 px-2 py-0.5 text-xs text-electric-blue">
          {model || "no model"}
        </span>
      </div>

      <div ref={scroller} className="min-h-0 flex-1 space-y-4 overflow-y-auto px-6 py-4" data-testid="agent-messages">
        {messages.length === 0 && pendingText === null ? (
          <p className="mx-auto mt-10 max-w-md text-center text-sm text-muted-foreground">
            {agent.name} is ready. It remembers what it learns here, so the next conversation starts where this one left
            off.
          </p>
        ) : null}
        {messages.map((m) => (
          <AgentMessageBubble key={m.id} role={m.role} content={m.content} />
        ))}
        {pendingText !== null ? (
          <>
            <AgentMessageBubble role="user" content={pendingText} />
            <div className="flex items-center gap-2 text-sm text-muted-foreground" data-testid="agent-thinking">
              <span className="flex gap-1" aria-hidden>
                {[0, 150, 300].map((delay) => (
                  <span
                    key={delay}
                    className="h-1.5 w-1.5 animate-pulse rounded-full bg-electric-blue"
                    style={{ animationDelay: `${delay}ms` }}
                  />
                ))}
              </span>
              {model || "model"} is thinking
            </div>
          </>
        ) : null}
      </div>

      {error ? <AgentErrorLine text={error} onClose={() => screen.setError(null)} /> : null}
      <Composer screen={screen} />
    </>
  );
}

function Composer({ screen: { composer, setComposer, sending, send } }: { screen: AgentsScreenView }) {
  return (
    <div className="border-t border-white/10 px-6 py-3">
      <div className="glow-border flex items-end gap-2 rounded-lg p-2">
        <textarea
          rows={2}
          aria-label="Message"
          value={composer}
          disabled={sending}
          onChange={(event) => setComposer(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter" && !event.shiftKey) {
              event.preventDefault();
              void send();
            }
          }}
          placeholder="Ask something, or tell it what to remember… (Enter to send)"
          className="min-w-0 flex-1 resize-none bg-transparent text-sm outline-none placeholder:text-muted-foreground/60 focus-visible:shadow-none focus-visible:outline-none disabled:opacity-60"
        />
        <IconButton
          label="Send"
          title="Send (Enter)"
          look="primary"
          disabled={sending || !composer.trim()}
          onClick={() => void send()}
          className="rounded-md p-2 disabled:opacity-40"
        >
          <SendHorizontal className="h-4 w-4" aria-hidden />
        </IconButton>
      </div>
    </div>
  );
}
