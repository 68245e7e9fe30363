// The agents screen's calls, one back-end command each.
import { invoke } from "../../backend/invoke";

export const agentClient = {
  listAgents: () => invoke("list_agents", {}),
  createAgent: (name: string, instructions: string) => invoke("create_agent", { name, instructions }),
  updateAgent: (id: string, changes: { name?: string; instructions?: string }) =>
    invoke("update_agent", { id, ...changes }),
  deleteAgent: (id: string) => invoke("delete_agent", { id }),
  listSessions: (agentId: string) => invoke("list_agent_sessions", { agentId }),
  createSession: (agentId: string, title: string) => invoke("create_agent_session", { agentId, title }),
  deleteSession: (id: string) => invoke("delete_agent_session", { id }),
  listMessages: (sessionId: string) => invoke("list_agent_messages", { sessionId }),
  listMemories: (agentId: string) => invoke("list_agent_memories", { agentId }),
  deleteMemory: (id: string) => invoke("delete_agent_memory", { id }),
  getSettings: () => invoke("get_agent_settings", {}),
  setSettings: (baseUrl: string, model: string) => invoke("set_agent_settings", { baseUrl, model }),
  listModels: (baseUrl: string) => invoke("list_local_models", { baseUrl: baseUrl === "" ? null : baseUrl }),
  send: (agentId: string, sessionId: string, content: string) => invoke("send_agent_message", { agentId, sessionId, content }),
  extractMemories: (agentId: string, sessionId: string) => invoke("extract_agent_memories", { agentId, sessionId }),
};
