// The agents screen's hook: a store of its own for the visit (agentsScreenStore.ts)
// and what the screen shows from it. An answer asked for earlier is put only
// where it still fits what is on screen.
import { useEffect, useRef, useState, type RefObject } from "react";
import { useStore } from "zustand";
import type { Agent, AgentSession } from "../../backend/records";
import type { AgentsScreenStore } from "./agentsScreenState";
import { createAgentsScreenStore } from "./agentsScreenStore";

export interface AgentsScreenView extends AgentsScreenStore {
  agent: Agent | null;
  session: AgentSession | null;
  /** The text being sent in the conversation shown, or null. */
  pendingText: string | null;
  /** The model chosen, trimmed ("" for none). */
  model: string;
  scroller: RefObject<HTMLDivElement>;
}

export function useAgentsScreen(): AgentsScreenView {
  const [store] = useState(createAgentsScreenStore);
  const screen = useStore(store);
  const { agents, agentId, sessions, sessionId, messages, pending, settings } = screen;
  const scroller = useRef<HTMLDivElement>(null);

  useEffect(() => {
    void store.getState().load();
  }, [store]);

  const pendingText = pending && pending.agentId === agentId && pending.sessionId === sessionId ? pending.text : null;

  useEffect(() => {
    const box = scroller.current;
    if (box) box.scrollTop = box.scrollHeight;
  }, [messages, pendingText, sessionId]);

  return {
    ...screen,
    agent: agents.find((a) => a.id === agentId) ?? null,
    session: sessions.find((s) => s.id === sessionId) ?? null,
    pendingText,
    model: settings.model.trim(),
    scroller,
  };
}
