// What a person does on the agents screen: make and delete agents and
// conversations, forget a fact, send a message, save the model settings.
// Each is asked of the back-end through `agentClient`; its answer is shown
// only where it still fits what is on screen (agentLists.ts).
import type { StoreApi } from "zustand";
import { errorText } from "../../backend/errorText";
import { agentClient } from "../../backend/clients/agentClient";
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
import type { AgentsScreenActions, AgentsScreenStore } from "./agentsScreenState";

const NEW_CHAT = "New chat";
const NO_MODEL = "No model selected yet. Open the agent settings and pick one.";

/** What the actions read and change: the screen's store. */
export interface AgentsScreenContext {
  set: StoreApi<AgentsScreenStore>["setState"];
  get: StoreApi<AgentsScreenStore>["getState"];
  /** Marks a conversation the screen has just started: it is known to be empty. */
  markFresh(id: string): void;
}

export function agentsScreenActions({ set, get, markFresh }: AgentsScreenContext): AgentsScreenActions {
  const fail = (failure: unknown) => set({ error: errorText(failure) });

  /** Starts a conversation of the agent; it is shown when the agent still is. */
  const startSession = async (forAgent: string) => {
    const made = await agentClient().createSession(forAgent, NEW_CHAT);
    if (answerFits({ agentId: forAgent, sessionId: made.id }, get()).agentLists) {
      set((screen) => ({ sessions: putFirst(screen.sessions, made) }));
      markFresh(made.id);
      get().selectSession(made.id);
      set({ messages: [] });
    }
    return made;
  };

  return {
    async createAgent(name, instructions) {
      try {
        const made = await agentClient().createAgent(name.trim(), instructions.trim());
        set((screen) => ({ agents: putFirst(screen.agents, made) }));
        get().selectAgent(made.id);
        set({ creating: false, error: null });
      } catch (failure) {
        fail(failure);
      }
    },

    async deleteAgent(doomed) {
      if (!window.confirm(deleteAgentQuestion(doomed.name))) return;
      try {
        await agentClient().deleteAgent(doomed.id);
        const after = removeAndReselect(get().agents, doomed.id, get().agentId);
        set({ agents: after.list });
        get().selectAgent(after.selected);
      } catch (failure) {
        fail(failure);
      }
    },

    async newChat() {
      const { agentId } = get();
      if (!agentId) return;
      try {
        await startSession(agentId);
        set({ composer: "", error: null });
      } catch (failure) {
        fail(failure);
      }
    },

    async deleteSession(doomed) {
      if (!window.confirm(deleteConversationQuestion(doomed.title))) return;
      try {
        await agentClient().deleteSession(doomed.id);
        const { sessions, sessionId } = get();
        const after = removeAndReselect(sessions, doomed.id, sessionId);
        set({ sessions: after.list });
        if (sessionId === doomed.id) {
          set({ messages: [] });
          get().selectSession(after.selected);
        }
      } catch (failure) {
        fail(failure);
      }
    },

    async forget(fact) {
      try {
        await agentClient().deleteMemory(fact.id);
        set((screen) => ({ memories: screen.memories.filter((m) => m.id !== fact.id) }));
      } catch (failure) {
        fail(failure);
      }
    },

    async send() {
      const { composer, agentId, sessionId, sending, settings } = get();
      const text = composer.trim();
      if (!text || !agentId || sending) return;
      if (!settings.model.trim()) {
        set({ error: NO_MODEL, editingSettings: true });
        return;
      }
      const forAgent = agentId;
      let forSession = sessionId;
      set({ composer: "", pending: { agentId: forAgent, sessionId: forSession, text }, sending: true, error: null });
      try {
        if (!forSession) {
          forSession = (await startSession(forAgent)).id;
          set({ pending: { agentId: forAgent, sessionId: forSession, text } });
        }
        const asked = { agentId: forAgent, sessionId: forSession };
        const reply = await agentClient().send(forAgent, forSession, text);
        const fits = answerFits(asked, get());
        if (fits.messages)
          set((screen) => ({ messages: appendNew(screen.messages, [reply.user_message, reply.assistant_message]) }));
        if (fits.agentLists) set((screen) => ({ sessions: replaceInPlace(screen.sessions, reply.session) }));
        set({ pending: null });
        agentClient()
          .extractMemories(forAgent, forSession)
          .then(
            (facts) => {
              if (answerFits(asked, get()).agentLists)
                set((screen) => ({ memories: prependNew(screen.memories, facts) }));
            },
            () => undefined,
          );
      } catch (failure) {
        set({ pending: null, composer: text });
        fail(failure);
      } finally {
        set({ sending: false });
      }
    },

    async saveSettings(baseUrl, model) {
      try {
        await agentClient().setSettings(baseUrl, model);
        set({ settings: { base_url: baseUrl.trim(), model: model.trim() }, editingSettings: false, error: null });
      } catch (failure) {
        fail(failure);
      }
    },
  };
}
