// The agents screen's calls, one back-end command each. `call` is the door
// they go through: the page's `invoke`, or a test's stand-in.
import { type Invoke, invoke } from "../invoke";

export function agentClient(call: Invoke = invoke) {
  return {
    listAgents: () => call("list_agents", {}),
    createAgent: (name: string, instructions: string) => call("create_agent", { name, instructions }),
    updateAgent: (id: string, changes: { name?: string; instructions?: string }) =>
      call("update_agent", { id, ...changes }),
    deleteAgent: (id: string) => call("delete_agent", { id }),
    listSessions: (agentId: string) => call("list_agent_sessions", { agentId }),
    createSession: (agentId: string, title: string) => call("create_agent_session", { agentId, title }),
    deleteSession: (id: string) => call("delete_agent_session", { id }),
    listMessages: (sessionId: string) => call("list_agent_messages", { sessionId }),
    listMemories: (agentId: string) => call("list_agent_memories", { agentId }),
    deleteMemory: (id: string) => call("delete_agent_memory", { id }),
    getSettings: () => call("get_agent_settings", {}),
    setSettings: (baseUrl: string, model: string) => call("set_agent_settings", { baseUrl, model }),
    listModels: (baseUrl: string) => call("list_local_models", { baseUrl: baseUrl === "" ? null : baseUrl }),
    send: (agentId: string, sessionId: string, content: string) =>
      call("send_agent_message", { agentId, sessionId, content }),
    extractMemories: (agentId: string, sessionId: string) => call("extract_agent_memories", { agentId, sessionId }),
  };
}
