// The agents screen's state and setters, as the screen's hook keeps them and
// its actions see them.
import type { Dispatch, MutableRefObject, SetStateAction } from "react";
import type { Agent, AgentMemory, AgentMessage, AgentSession, AgentSettings } from "../../backend/records";
import type { Shown } from "./agentLists";

export interface Pending {
  agentId: string;
  sessionId: string | null;
  text: string;
}

type Setter<T> = Dispatch<SetStateAction<T>>;

/** The screen's state and setters, as its actions see them. */
export interface AgentsScreenState {
  agents: Agent[];
  setAgents: Setter<Agent[]>;
  agentId: string | null;
  sessions: AgentSession[];
  setSessions: Setter<AgentSession[]>;
  sessionId: string | null;
  setMessages: Setter<AgentMessage[]>;
  setMemories: Setter<AgentMemory[]>;
  settings: AgentSettings;
  setSettings: Setter<AgentSettings>;
  composer: string;
  setComposer: Setter<string>;
  sending: boolean;
  setSending: Setter<boolean>;
  setPending: Setter<Pending | null>;
  setError: Setter<string | null>;
  setCreating: Setter<boolean>;
  setEditingSettings: Setter<boolean>;
  /** What is on screen now, for answers that were asked for earlier. */
  shown: MutableRefObject<Shown>;
  /** A conversation this screen has just started is known to be empty. */
  fresh: MutableRefObject<string | null>;
  selectAgent(id: string | null): void;
  selectSession(id: string | null): void;
}
