// One store for each visit of the agents screen. Choosing an agent or a
// conversation loads what it shows; an answer that comes back after another
// choice was made is dropped, so only the latest choice's lists are shown.
import { createStore, type StoreApi } from "zustand";
import { errorText } from "../../backend/errorText";
import { agentClient } from "../../backend/clients/agentClient";
import { agentsScreenActions } from "./agentsScreenActions";
import { initialAgentsScreenState, type AgentsScreenStore } from "./agentsScreenState";

export function createAgentsScreenStore(): StoreApi<AgentsScreenStore> {
  return createStore<AgentsScreenStore>()((set, get) => {
    // A conversation this screen has just started is known to be empty.
    let fresh: string | null = null;
    // Counts the choices, so an answer knows whether its choice still stands.
    let agentChoice = 0;
    let sessionChoice = 0;

    const selectSession = (id: string | null) => {
      if (id === get().sessionId) return;
      const mine = ++sessionChoice;
      set({ sessionId: id });
      if (!id) {
        set({ messages: [] });
        return;
      }
      if (fresh === id) {
        fresh = null;
        return;
      }
      agentClient()
        .listMessages(id)
        .then(
          (list) => mine === sessionChoice && set({ messages: list }),
          (failure) => mine === sessionChoice && set({ error: errorText(failure) }),
        );
    };

    const selectAgent = (id: string | null) => {
      if (id === get().agentId) return;
      const mine = ++agentChoice;
      set({ agentId: id, sessions: [], memories: [], messages: [] });
      selectSession(null);
      if (!id) return;
      Promise.all([agentClient().listSessions(id), agentClient().listMemories(id)]).then(
        ([list, facts]) => {
          if (mine !== agentChoice) return;
          set({ sessions: list, memories: facts });
          selectSession(list[0]?.id ?? null);
        },
        (failure) => mine === agentChoice && set({ error: errorText(failure) }),
      );
    };

    return {
      ...initialAgentsScreenState,
      ...agentsScreenActions({
        set,
        get,
        markFresh: (id) => {
          fresh = id;
        },
      }),
      selectAgent,
      selectSession,
      async load() {
        try {
          const [list, stored] = await Promise.all([agentClient().listAgents(), agentClient().getSettings()]);
          set({ agents: list, settings: stored });
          const first = list[0];
          if (first && get().agentId === null) selectAgent(first.id);
        } catch (failure) {
          set({ error: errorText(failure) });
        } finally {
          set({ loading: false });
        }
      },
      setComposer: (composer) => set({ composer }),
      setError: (error) => set({ error }),
      setCreating: (creating) => set({ creating }),
      setEditingSettings: (editingSettings) => set({ editingSettings }),
    };
  });
}
