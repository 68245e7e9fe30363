// The agents screen: named assistants over the local model server, each with
// its conversations and the facts it remembers. The back-end keeps all of it;
// the screen holds only what it shows, and an answer that comes back after
// the person moved to another conversation or agent is not shown there.
import { Bot, Plus, SendHorizontal, Settings2, Trash2, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { cn } from "../../shell/cn";
import { errorText } from "../../shell/errorText";
import { IconButton } from "../../shell/IconButton";
import type { Agent, AgentMemory, AgentMessage, AgentSession, AgentSettings } from "../../shell/records";
import { agentClient } from "./agentClient";
import { AgentMessageBubble } from "./AgentMessageBubble";
import {
  answerFits,
  appendNew,
  countOf,
  deleteAgentQuestion,
  deleteConversationQuestion,
  prependNew,
  putFirst,
  removeAndReselect,
  replaceInPlace,
  type Shown,
} from "./agentLists";
import { ModelSettingsDialog } from "./ModelSettingsDialog";
import { NewAgentDialog } from "./NewAgentDialog";

const NEW_CHAT = "New chat";
const NO_MODEL = "No model selected yet. Open the agent settings and pick one.";

interface Pending {
  agentId: string;
  sessionId: string | null;
  text: string;
}

export function AgentsScreen() {
  const [loading, setLoading] = useState(true);
  const [agents, setAgents] = useState<Agent[]>([]);
  const [agentId, setAgentId] = useState<string | null>(null);
  const [sessions, setSessions] = useState<AgentSession[]>([]);
  const [sessionId, setSessionId] = useState<string | null>(null);
  const [messages, setMessages] = useState<AgentMessage[]>([]);
  const [memories, setMemories] = useState<AgentMemory[]>([]);
  const [settings, setSettings] = useState<AgentSettings>({ base_url: "", model: "" });
  const [composer, setComposer] = useState("");
  const [sending, setSending] = useState(false);
  const [pending, setPending] = useState<Pending | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  const [editingSettings, setEditingSettings] = useState(false);

  // What is on screen now, for answers that were asked for earlier.
  const shown = useRef<Shown>({ agentId: null, sessionId: null });
  shown.current = { agentId, sessionId };
  // A conversation this screen has just started is known to be empty.
  const fresh = useRef<string | null>(null);
  const scroller = useRef<HTMLDivElement>(null);

  const selectAgent = (id: string | null) => {
    shown.current = { agentId: id, sessionId: id === shown.current.agentId ? shown.current.sessionId : null };
    setAgentId(id);
  };
  const selectSession = (id: string | null) => {
    shown.current = { ...shown.current, sessionId: id };
    setSessionId(id);
  };

  useEffect(() => {
    Promise.all([agentClient.listAgents(), agentClient.getSettings()])
      .then(([list, stored]) => {
        setAgents(list);
        setSettings(stored);
        const first = list[0];
        if (first && shown.current.agentId === null) selectAgent(first.id);
      })
      .catch((failure) => setError(errorText(failure)))
      .finally(() => setLoading(false));
  }, []);

  useEffect(() => {
    setSessions([]);
    setMemories([]);
    setMessages([]);
    selectSession(null);
    if (!agentId) return;
    let live = true;
    Promise.all([agentClient.listSessions(agentId), agentClient.listMemories(agentId)]).then(
      ([list, facts]) => {
        if (!live) return;
        setSessions(list);
        setMemories(facts);
        selectSession(list[0]?.id ?? null);
      },
      (failure) => live && setError(errorText(failure)),
    );
    return () => {
      live = false;
    };
  }, [agentId]);

  useEffect(() => {
    if (!sessionId) {
      setMessages([]);
      return;
    }
    if (fresh.current === sessionId) {
      fresh.current = null;
      return;
    }
    let live = true;
    agentClient.listMessages(sessionId).then(
      (list) => live && setMessages(list),
      (failure) => live && setError(errorText(failure)),
    );
    return () => {
      live = false;
    };
  }, [sessionId]);

  const agent = agents.find((a) => a.id === agentId) ?? null;
  const session = sessions.find((s) => s.id === sessionId) ?? null;
  const pendingText = pending && pending.agentId === agentId && pending.sessionId === sessionId ? pending.text : null;

  useEffect(() => {
    const box = scroller.current;
    if (box) box.scrollTop = box.scrollHeight;
  }, [messages, pendingText, sessionId]);

  const createAgent = async (name: string, instructions: string) => {
    try {
      const made = await agentClient.createAgent(name.trim(), instructions.trim());
      setAgents((list) => putFirst(list, made));
      selectAgent(made.id);
      setCreating(false);
      setError(null);
    } catch (failure) {
      setError(errorText(failure));
    }
  };

  const deleteAgent = async (doomed: Agent) => {
    if (!window.confirm(deleteAgentQuestion(doomed.name))) return;
    try {
      await agentClient.deleteAgent(doomed.id);
      const after = removeAndReselect(agents, doomed.id, shown.current.agentId);
      setAgents(after.list);
      selectAgent(after.selected);
    } catch (failure) {
      setError(errorText(failure));
    }
  };

  /** Starts a conversation of the agent; it is shown when the agent still is. */
  const startSession = async (forAgent: string) => {
    const made = await agentClient.createSession(forAgent, NEW_CHAT);
    if (answerFits({ agentId: forAgent, sessionId: made.id }, shown.current).agentLists) {
      setSessions((list) => putFirst(list, made));
      fresh.current = made.id;
      selectSession(made.id);
      setMessages([]);
    }
    return made;
  };

  const newChat = async () => {
    if (!agentId) return;
    try {
      await startSession(agentId);
      setComposer("");
      setError(null);
    } catch (failure) {
      setError(errorText(failure));
    }
  };

  const deleteSession = async (doomed: AgentSession) => {
    if (!window.confirm(deleteConversationQuestion(doomed.title))) return;
    try {
      await agentClient.deleteSession(doomed.id);
      const wasShown = shown.current.sessionId === doomed.id;
      const after = removeAndReselect(sessions, doomed.id, shown.current.sessionId);
      setSessions(after.list);
      if (wasShown) {
        setMessages([]);
        selectSession(after.selected);
      }
    } catch (failure) {
      setError(errorText(failure));
    }
  };

  const forget = async (fact: AgentMemory) => {
    try {
      await agentClient.deleteMemory(fact.id);
      setMemories((list) => list.filter((m) => m.id !== fact.id));
    } catch (failure) {
      setError(errorText(failure));
    }
  };

  const send = async () => {
    const text = composer.trim();
    if (!text || !agentId || sending) return;
    if (!settings.model.trim()) {
      setError(NO_MODEL);
      setEditingSettings(true);
      return;
    }
    const forAgent = agentId;
    let forSession = sessionId;
    setComposer("");
    setPending({ agentId: forAgent, sessionId: forSession, text });
    setSending(true);
    setError(null);
    try {
      if (!forSession) {
        forSession = (await startSession(forAgent)).id;
        setPending({ agentId: forAgent, sessionId: forSession, text });
      }
      const asked = { agentId: forAgent, sessionId: forSession };
      const reply = await agentClient.send(forAgent, forSession, text);
      const fits = answerFits(asked, shown.current);
      if (fits.messages) setMessages((list) => appendNew(list, [reply.user_message, reply.assistant_message]));
      if (fits.agentLists) setSessions((list) => replaceInPlace(list, reply.session));
      setPending(null);
      agentClient.extractMemories(forAgent, forSession).then(
        (facts) => {
          if (answerFits(asked, shown.current).agentLists) setMemories((list) => prependNew(list, facts));
        },
        () => undefined,
      );
    } catch (failure) {
      setPending(null);
      setComposer(text);
      setError(errorText(failure));
    } finally {
      setSending(false);
    }
  };

  const saveSettings = async (baseUrl: string, model: string) => {
    try {
      await agentClient.setSettings(baseUrl, model);
      setSettings({ base_url: baseUrl.trim(), model: model.trim() });
      setEditingSettings(false);
      setError(null);
    } catch (failure) {
      setError(errorText(failure));
    }
  };

  if (loading) {
    return (
      <div className="flex h-full items-center justify-center" aria-busy="true">
        <div className="h-8 w-8 animate-pulse rounded-full bg-electric-blue/40" />
      </div>
    );
  }

  const model = settings.model.trim();

  return (
    <div className="flex h-full flex-col">
      <header className="flex items-center justify-between gap-4 border-b border-white/10 px-6 py-4">
        <div>
          <h1 className="flex items-center gap-2 text-2xl font-semibold">
            <Bot className="h-6 w-6 text-electric-blue" aria-hidden /> Agents
          </h1>
          <p className="mt-1 text-sm text-muted-foreground">{countOf(agents.length, "agent")} · conversations and memory are saved locally</p>
        </div>
        <button
          type="button"
          onClick={() => setEditingSettings(true)}
          className="flex items-center gap-2 rounded-md border border-white/10 px-3 py-1.5 text-sm hover:bg-white/10"
        >
          <Settings2 className="h-4 w-4" aria-hidden /> {model || "Choose a model"}
        </button>
      </header>

      <div className="flex min-h-0 flex-1">
        <aside className="w-72 shrink-0 overflow-y-auto border-r border-white/10 p-4">
          <SectionHead title="Agents" addLabel="New agent" onAdd={() => setCreating(true)} />
          {agents.length === 0 ? (
            <p className="text-sm text-muted-foreground">No agents yet. Create one to start.</p>
          ) : (
            <ul className="space-y-0.5" aria-label="Agents">
              {agents.map((a) => (
                <Row key={a.id} text={a.name} selected={a.id === agentId} onSelect={() => selectAgent(a.id)} deleteLabel="Delete agent" onDelete={() => void deleteAgent(a)} />
              ))}
            </ul>
          )}

          {agent ? (
            <>
              <SectionHead title="Conversations" addLabel="New chat" onAdd={() => void newChat()} className="mt-6" />
              {sessions.length === 0 ? (
                <button type="button" onClick={() => void newChat()} className="text-sm text-electric-blue hover:underline">
                  Start the first conversation
                </button>
              ) : (
                <ul className="space-y-0.5" aria-label="Conversations">
                  {sessions.map((s) => (
                    <Row key={s.id} text={s.title} selected={s.id === sessionId} onSelect={() => selectSession(s.id)} deleteLabel="Delete conversation" onDelete={() => void deleteSession(s)} />
                  ))}
                </ul>
              )}

              <h2 className="mb-2 mt-6 flex items-center justify-between text-xs font-semibold uppercase tracking-wide text-muted-foreground">
                Memory <span data-testid="memory-count">{memories.length}</span>
              </h2>
              {memories.length === 0 ? (
                <p className="text-xs text-muted-foreground">
                  Nothing remembered yet. After a few exchanges the agent saves what it learns, and carries it into new conversations.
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
          ) : null}
        </aside>

        <div className="flex min-w-0 flex-1 flex-col">
          {agent ? (
            <>
              <div className="flex items-start justify-between gap-4 border-b border-white/10 px-6 py-3">
                <div className="min-w-0">
                  <h2 className="truncate text-lg font-semibold" data-testid="conversation-title">
                    {session ? session.title : agent.name}
                  </h2>
                  <p className="truncate text-sm text-muted-foreground">{agent.instructions.trim() || "No instructions yet"}</p>
                </div>
                <span className="shrink-0 rounded-full border border-electric-blue/40 px-2 py-0.5 text-xs text-electric-blue">{model || "no model"}</span>
              </div>

              <div ref={scroller} className="min-h-0 flex-1 space-y-4 overflow-y-auto px-6 py-4" data-testid="agent-messages">
                {messages.length === 0 && pendingText === null ? (
                  <p className="mx-auto mt-10 max-w-md text-center text-sm text-muted-foreground">
                    {agent.name} is ready. It remembers what it learns here, so the next conversation starts where this one left off.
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
                          <span key={delay} className="h-1.5 w-1.5 animate-pulse rounded-full bg-electric-blue" style={{ animationDelay: `${delay}ms` }} />
                        ))}
                      </span>
                      {model || "model"} is thinking
                    </div>
                  </>
                ) : null}
              </div>

              {error ? <ErrorLine text={error} onClose={() => setError(null)} /> : null}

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
            </>
          ) : (
            <>
              <div className="flex flex-1 flex-col items-center justify-center gap-3 p-8 text-center">
                <Bot className="h-10 w-10 text-electric-blue" aria-hidden />
                <h2 className="text-xl font-semibold">Create your first agent</h2>
                <p className="max-w-md text-sm text-muted-foreground">
                  An agent remembers what you tell it between sessions, and can read your notes for context. It runs entirely on a local model.
                </p>
                <button type="button" onClick={() => setCreating(true)} className="rounded-md bg-gradient-primary px-4 py-2 text-sm text-white shadow-glow-blue">
                  New agent
                </button>
              </div>
              {error ? <ErrorLine text={error} onClose={() => setError(null)} /> : null}
            </>
          )}
        </div>
      </div>

      {creating ? <NewAgentDialog onCreate={(name, instructions) => void createAgent(name, instructions)} onCancel={() => setCreating(false)} /> : null}
      {editingSettings ? (
        <ModelSettingsDialog settings={settings} onSave={(baseUrl, m) => void saveSettings(baseUrl, m)} onCancel={() => setEditingSettings(false)} />
      ) : null}
    </div>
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
    <li className={cn("group flex items-center gap-1 rounded-md pr-1", props.selected ? "bg-electric-blue/15 text-electric-blue" : "hover:bg-white/5")}>
      <button type="button" aria-current={props.selected || undefined} onClick={props.onSelect} className="min-w-0 flex-1 truncate px-2 py-1.5 text-left text-sm">
        {props.text}
      </button>
      <IconButton label={props.deleteLabel} look="rowDelete" onClick={props.onDelete}>
        <Trash2 className="h-3.5 w-3.5" aria-hidden />
      </IconButton>
    </li>
  );
}

function ErrorLine({ text, onClose }: { text: string; onClose(): void }) {
  return (
    <div role="alert" className="mx-6 mb-2 flex items-start gap-2 rounded-md border border-destructive/40 bg-destructive/10 px-3 py-2 text-sm">
      <span className="min-w-0 flex-1">{text}</span>
      <IconButton label="Dismiss" look="plain" onClick={onClose}>
        <X className="h-4 w-4" aria-hidden />
      </IconButton>
    </div>
  );
}
