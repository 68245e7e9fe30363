// The agents screen's side column: the agents, and for the chosen one its
// conversations and the facts it remembers.
import { Plus, Trash2, X } from "lucide-react";
import { cn } from "../../text/cn";
import { IconButton } from "../../ui/IconButton";
import type { AgentsScreenView } from "./useAgentsScreen";

export function AgentsSidebar({ screen }: { screen: AgentsScreenView }) {
  const { agents, agent, agentId, sessions, sessionId, selectAgent, selectSession } = screen;
  return (
    <aside className="w-72 shrink-0 overflow-y-auto border-r border-white/10 p-4">
      <SectionHead title="Agents" addLabel="New agent" onAdd={() => screen.setCreating(true)} />
      {agents.length === 0 ? (
        <p className="text-sm text-muted-foreground">No agents yet. Create one to start.</p>
      ) : (
        <ul className="space-y-0.5" aria-label="Agents">
          {agents.map((a) => (
            <Row
              key={a.id}
              text={a.name}
              selected={a.id === agentId}
              onSelect={() => selectAgent(a.id)}
              deleteLabel="Delete agent"
              onDelete={() => void screen.deleteAgent(a)}
            />
          ))}
        </ul>
      )}

      {agent ? (
        <>
          <SectionHead title="Conversations" addLabel="New chat" onAdd={() => void screen.newChat()} className="mt-6" />
          {sessions.length === 0 ? (
            <button
              type="button"
              onClick={() => void screen.newChat()}
              className="text-sm text-electric-blue hover:underline"
            >
              Start the first conversation
            </button>
          ) : (
            <ul className="space-y-0.5" aria-label="Conversations">
              {sessions.map((s) => (
                <Row
                  key={s.id}
                  text={s.title}
                  selected={s.id === sessionId}
                  onSelect={() => selectSession(s.id)}
                  deleteLabel="Delete conversation"
                  onDelete={() => void screen.deleteSession(s)}
                />
              ))}
            </ul>
          )}
          <MemoryList screen={screen} />
        </>
      ) : null}
    </aside>
  );
}

function MemoryList({ screen: { memories, forget } }: { screen: AgentsScreenView }) {
  return (
    <>
      <h2 className="mb-2 mt-6 flex items-center justify-between text-xs font-semibold uppercase tracking-wide text-muted-foreground">
        Memory <span data-testid="memory-count">{memories.length}</span>
      </h2>
      {memories.length === 0 ? (
        <p className="text-xs text-muted-foreground">
          Nothing remembered yet. After a few exchanges the agent saves what it learns, and carries it into new
          conversations.
        </p>
      ) : (
        <ul className="space-y-1" aria-label="Memory">
          {memories.map((fact) => (
            <li key={fact.id} className="group flex items-start gap-2 rounded px-2 py-1 text-xs hover:bg-white/5">
              <span className="min-w-0 flex-1 whitespace-pre-wrap break-words">{fact.content}</span>
              <IconButton label="Forget this" look="rowDelete" onClick={() => void forget(fact)}>
                <X className="h-3.5 w-3.5" aria-hidden />
              </IconButton>
            </li>
          ))}
        </ul>
      )}
    </>
  );
}

function SectionHead(props: { title: string; addLabel: string; onAdd(): void; className?: string }) {
  return (
    <div className={cn("mb-2 flex items-center justify-between", props.className)}>
      <h2 className="text-xs font-semibold uppercase tracking-wide text-muted-foreground">{props.title}</h2>
      <IconButton label={props.addLabel} look="plain" onClick={props.onAdd}>
        <Plus className="h-4 w-4" aria-hidden />
      </IconButton>
    </div>
  );
}

function Row(props: { text: string; selected: boolean; onSelect(): void; deleteLabel: string; onDelete(): void }) {
  return (
    <li
      className={cn(
        "group flex items-center gap-1 rounded-md pr-1",
        props.selected ? "bg-electric-blue/15 text-electric-blue" : "hover:bg-white/5",
      )}
    >
      <button
        type="button"
        aria-current={props.selected || undefined}
        onClick={props.onSelect}
        className="min-w-0 flex-1 truncate px-2 py-1.5 text-left text-sm"
      >
        {props.text}
      </button>
      <IconButton label={props.deleteLabel} look="rowDelete" onClick={props.onDelete}>
        <Trash2 className="h-3.5 w-3.5" aria-hidden />
      </IconButton>
    </li>
  );
}
