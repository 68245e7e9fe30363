// The agents screen's state: the agents, the chosen agent's conversations and
// memory, the chosen conversation's messages, the model settings and the
// composer. What is on screen now (`shown`) is kept beside the state, so an
// answer asked for earlier is put only where it still fits.
import { useEffect, useRef, useState, type RefObject } from "react";
import { errorText } from "../../backend/errorText";
import type { Agent, AgentMemory, AgentMessage, AgentSession, AgentSettings } from "../../backend/records";
import { agentClient } from "./agentClient";
import type { Shown } from "./agentLists";
import { agentsScreenActions, type AgentsScreenActions } from "./agentsScreenActions";
import type { AgentsScreenState, Pending } from "./agentsScreenState";

export interface AgentsScreenView extends AgentsScreenState, AgentsScreenActions {
  loading: boolean;
  agent: Agent | null;
  session: AgentSession | null;
  messages: AgentMessage[];
  memories: AgentMemory[];
  /** The text being sent in the conversation shown, or null. */
  pendingText: string | null;
  error: string | null;
  creating: boolean;
  editingSettings: boolean;
  /** The model chosen, trimmed ("" for none). */
  model: string;
  scroller: RefObject<HTMLDivElement>;
}

export function useAgentsScreen(): AgentsScreenView {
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

  const shown = useRef<Shown>({ agentId: null, sessionId: null });
  shown.current = { agentId, sessionId };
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

  const pendingText = pending && pending.agentId === agentId && pending.sessionId === sessionId ? pending.text : null;

  useEffect(() => {
    const box = scroller.current;
    if (box) box.scrollTop = box.scrollHeight;
  }, [messages, pendingText, sessionId]);

  const state: AgentsScreenState = {
    agents, setAgents, agentId, sessions, setSessions, sessionId, setMessages, setMemories, settings, setSettings,
    composer, setComposer, sending, setSending, setPending, setError, setCreating, setEditingSettings,
    shown, fresh, selectAgent, selectSession,
  };
  return {
    ...state,
    ...agentsScreenActions(state),
    loading,
    agent: agents.find((a) => a.id === agentId) ?? null,
    session: sessions.find((s) => s.id === sessionId) ?? null,
    messages,
    memories,
    pendingText,
    error,
    creating,
    editingSettings,
    model: settings.model.trim(),
    scroller,
  };
}
