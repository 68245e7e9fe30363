// What a person does on the agents screen: make and delete agents and
// conversations, forget a fact, send a message, save the model settings.
// Each is asked of the back-end through `agentClient`; its answer is shown
// only where it still fits what is on screen (agentLists.ts).
import { errorText } from "../../backend/errorText";
import type { Agent, AgentMemory, AgentSession } from "../../backend/records";
import { agentClient } from "./agentClient";
import {
  answerFits,
  appendNew,
  deleteAgentQuestion,
  deleteConversationQuestion,
  prependNew,
  putFirst,
  removeAndReselect,
  replaceInPlace,
} from "./agentLists";
import type { AgentsScreenState } from "./agentsScreenState";

const NEW_CHAT = "New chat";
const NO_MODEL = "No model selected yet. Open the agent settings and pick one.";

export interface AgentsScreenActions {
  createAgent(name: string, instructions: string): Promise<void>;
  deleteAgent(doomed: Agent): Promise<void>;
  newChat(): Promise<void>;
  deleteSession(doomed: AgentSession): Promise<void>;
  forget(fact: AgentMemory): Promise<void>;
  send(): Promise<void>;
  saveSettings(baseUrl: string, model: string): Promise<void>;
}

export function agentsScreenActions(state: AgentsScreenState): AgentsScreenActions {
  const { agents, agentId, sessions, sessionId, settings, composer, sending, shown, fresh, selectAgent, selectSession } = state;
  const { setAgents, setSessions, setMessages, setMemories, setSettings, setComposer, setSending, setPending, setError } = state;
  const { setCreating, setEditingSettings } = state;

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

  return {
    async createAgent(name, instructions) {
      try {
        const made = await agentClient.createAgent(name.trim(), instructions.trim());
        setAgents((list) => putFirst(list, made));
        selectAgent(made.id);
        setCreating(false);
        setError(null);
      } catch (failure) {
        setError(errorText(failure));
      }
    },

    async deleteAgent(doomed) {
      if (!window.confirm(deleteAgentQuestion(doomed.name))) return;
      try {
        await agentClient.deleteAgent(doomed.id);
        const after = removeAndReselect(agents, doomed.id, shown.current.agentId);
        setAgents(after.list);
        selectAgent(after.selected);
      } catch (failure) {
        setError(errorText(failure));
      }
    },

    async newChat() {
      if (!agentId) return;
      try {
        await startSession(agentId);
        setComposer("");
        setError(null);
      } catch (failure) {
        setError(errorText(failure));
      }
    },

    async deleteSession(doomed) {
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
    },

    async forget(fact) {
      try {
        await agentClient.deleteMemory(fact.id);
        setMemories((list) => list.filter((m) => m.id !== fact.id));
      } catch (failure) {
        setError(errorText(failure));
      }
    },

    async send() {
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
    },

    async saveSettings(baseUrl, model) {
      try {
        await agentClient.setSettings(baseUrl, model);
        setSettings({ base_url: baseUrl.trim(), model: model.trim() });
        setEditingSettings(false);
        setError(null);
      } catch (failure) {
        setError(errorText(failure));
      }
    },
  };
}
