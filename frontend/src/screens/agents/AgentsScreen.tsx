// The agents screen: named assistants over the local model server, each with
// its conversations and the facts it remembers. The back-end keeps all of it;
// the screen holds only what it shows (useAgentsScreen.ts), and an answer that
// comes back after the person moved to another conversation or agent is not
// shown there.
import { Bot, Settings2 } from "lucide-react";
import { countOf } from "./agentLists";
import { AgentErrorLine } from "./AgentErrorLine";
import { AgentsSidebar } from "./AgentsSidebar";
import { ConversationPane } from "./ConversationPane";
import { ModelSettingsDialog } from "./ModelSettingsDialog";
import { NewAgentDialog } from "./NewAgentDialog";
import { useAgentsScreen, type AgentsScreenView } from "./useAgentsScreen";
import { Button } from "../../ui/Button";

export function AgentsScreen() {
  const screen = useAgentsScreen();
  const { agent, error, model } = screen;

  if (screen.loading) {
    return (
      <div className="flex h-full items-center justify-center" aria-busy="true">
        <div className="h-8 w-8 animate-pulse rounded-full bg-electric-blue/40" />
      </div>
    );
  }

  return (
    <div className="flex h-full flex-col">
      <header className="flex items-center justify-between gap-4 border-b border-white/10 px-6 py-4">
        <div>
          <h1 className="flex items-center gap-2 text-2xl font-semibold">
            <Bot className="h-6 w-6 text-electric-blue" aria-hidden /> Agents
          </h1>
          <p className="mt-1 text-sm text-muted-foreground">
            {countOf(screen.agents.length, "agent")} · conversations and memory are saved locally
          </p>
        </div>
        <Button look="plain" onClick={() => screen.setEditingSettings(true)} className="flex items-center gap-2">
          <Settings2 className="h-4 w-4" aria-hidden /> {model || "Choose a model"}
        </Button>
      </header>

      <div className="flex min-h-0 flex-1">
        <AgentsSidebar screen={screen} />

        <div className="flex min-w-0 flex-1 flex-col">
          {agent ? (
            <ConversationPane screen={screen} agent={agent} />
          ) : (
            <>
              <FirstAgentPrompt screen={screen} />
              {error ? <AgentErrorLine text={error} onClose={() => screen.setError(null)} /> : null}
            </>
          )}
        </div>
      </div>

      {screen.creating ? (
        <NewAgentDialog
          onCreate={(name, instructions) => void screen.createAgent(name, instructions)}
          onCancel={() => screen.setCreating(false)}
        />
      ) : null}
      {screen.editingSettings ? (
        <ModelSettingsDialog
          settings={screen.settings}
          onSave={(baseUrl, m) => void screen.saveSettings(baseUrl, m)}
          onCancel={() => screen.setEditingSettings(false)}
        />
      ) : null}
    </div>
  );
}

function FirstAgentPrompt({ screen }: { screen: AgentsScreenView }) {
  return (
    <div className="flex flex-1 flex-col items-center justify-center gap-3 p-8 text-center">
      <Bot className="h-10 w-10 text-electric-blue" aria-hidden />
      <h2 className="text-xl font-semibold">Create your first agent</h2>
      <p className="max-w-md text-sm text-muted-foreground">
        An agent remembers what you tell it between sessions, and can read your notes for context. It runs entirely on a
        local model.
      </p>
      <Button look="primary" size="large" onClick={() => screen.setCreating(true)}>
        New agent
      </Button>
    </div>
  );
}
