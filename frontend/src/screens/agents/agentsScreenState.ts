// The agents screen's state: the agents, the chosen agent's conversations and
// memory, the chosen conversation's messages, the model settings and the
// composer; and the steps the screen takes on it (agentsScreenStore.ts).
import type { Agent, AgentMemory, AgentMessage, AgentSession, AgentSettings } from "../../backend/records";

export interface Pending {
  agentId: string;
  sessionId: string | null;
  text: string;
}

export interface AgentsScreenState {
  loading: boolean;
  agents: Agent[];
  agentId: string | null;
  sessions: AgentSession[];
  sessionId: string | null;
  messages: AgentMessage[];
  memories: AgentMemory[];
  settings: AgentSettings;
  composer: string;
  sending: boolean;
  /** The text being sent and the conversation it goes to, until its answer comes. */
  pending: Pending | null;
  error: string | null;
  creating: boolean;
  editingSettings: boolean;
}

export const initialAgentsScreenState: AgentsScreenState = {
  loading: true,
  agents: [],
  agentId: null,
  sessions: [],
  sessionId: null,
  messages: [],
  memories: [],
  settings: { base_url: "", model: "" },
  composer: "",
  sending: false,
  pending: null,
  error: null,
  creating: false,
  editingSettings: false,
};

/** What a person does on the screen (agentsScreenActions.ts). */
export interface AgentsScreenActions {
  createAgent(name: string, instructions: string): Promise<void>;
  deleteAgent(doomed: Agent): Promise<void>;
  newChat(): Promise<void>;
  deleteSession(doomed: AgentSession): Promise<void>;
  forget(fact: AgentMemory): Promise<void>;
  send(): Promise<void>;
  saveSettings(baseUrl: string, model: string): Promise<void>;
}

/** What the screen chooses and types; a choice loads what it shows. */
export interface AgentsScreenChoices {
  /** Reads the agents and the model settings, and chooses the first agent. */
  load(): Promise<void>;
  /** Shows the agent's conversations and memory, and its first conversation. */
  selectAgent(id: string | null): void;
  /** Shows the conversation's messages. */
  selectSession(id: string | null): void;
  setComposer(text: string): void;
  setError(text: string | null): void;
  setCreating(open: boolean): void;
  setEditingSettings(open: boolean): void;
}

export type AgentsScreenStore = AgentsScreenState & AgentsScreenChoices & AgentsScreenActions;
