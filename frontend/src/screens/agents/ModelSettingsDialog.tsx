// "Local model": the model server's address, with the usual two as presets,
// and the model's name, with a search for the models the server offers.
import { Loader2, Search } from "lucide-react";
import { useState } from "react";
import { cn } from "../../text/cn";
import { errorText } from "../../backend/errorText";
import { ModalDialog } from "../../ui/ModalDialog";
import type { AgentSettings } from "../../backend/records";
import { agentClient } from "../../backend/clients/agentClient";
import { activePreset, foundModelsText, modelAfterSearch, modelServerPresets } from "./agentLists";
import { Button } from "../../ui/Button";

const FIELD =
  "w-full rounded-md border border-white/10 bg-background px-3 py-2 text-sm outline-none focus:border-electric-blue/60";

export function ModelSettingsDialog(props: {
  settings: AgentSettings;
  onSave(baseUrl: string, model: string): void;
  onCancel(): void;
}) {
  const [baseUrl, setBaseUrl] = useState(props.settings.base_url);
  const [model, setModel] = useState(props.settings.model);
  const [searching, setSearching] = useState(false);
  const [searchError, setSearchError] = useState<string | null>(null);
  const [found, setFound] = useState<string[] | null>(null);
  const active = activePreset(baseUrl);

  const find = async () => {
    setSearching(true);
    setSearchError(null);
    try {
      const names = await agentClient().listModels(baseUrl);
      setFound(names);
      setModel((entered) => modelAfterSearch(entered, names));
    } catch (failure) {
      setFound(null);
      setSearchError(errorText(failure));
    } finally {
      setSearching(false);
    }
  };

  return (
    <ModalDialog
      label="Local model"
      onClose={props.onCancel}
      layerClassName="fixed inset-0 z-40 flex items-center justify-center bg-black/60 p-4"
      className="flex w-full max-w-lg flex-col gap-4 rounded-xl border border-white/10 bg-card p-6 shadow-xl"
    >
      <h2 className="text-lg font-semibold">Local model</h2>
      <div className="flex gap-2">
        {modelServerPresets.map((preset) => (
          <button
            key={preset.label}
            type="button"
            aria-pressed={active === preset.label}
            onClick={() => setBaseUrl(preset.baseUrl)}
            className={cn(
              "rounded-md border px-3 py-1.5 text-sm transition",
              active === preset.label
                ? "border-electric-blue/70 bg-electric-blue/15 text-electric-blue"
                : "border-white/10 text-muted-foreground hover:bg-white/10",
            )}
          >
            {preset.label}
          </button>
        ))}
      </div>
      <label className="flex flex-col gap-1 text-sm">
        Server URL
        <input
          value={baseUrl}
          onChange={(event) => setBaseUrl(event.target.value)}
          placeholder={modelServerPresets[0].baseUrl}
          className={FIELD}
        />
        <span className="text-xs text-muted-foreground">
          Any OpenAI-compatible endpoint. Ollama and LM Studio are the usual two.
        </span>
      </label>
      <div className="flex flex-col gap-1 text-sm">
        <label htmlFor="agent-model">Model</label>
        <div className="flex gap-2">
          <input
            id="agent-model"
            value={model}
            onChange={(event) => setModel(event.target.value)}
            placeholder="e.g. llama3.2"
            list="agent-model-names"
            className={FIELD}
          />
          <datalist id="agent-model-names">
            {(found ?? []).map((name) => (
              <option key={name} value={name} />
            ))}
          </datalist>
          <Button
            look="plain"
            disabled={searching}
            onClick={() => void find()}
            className="flex items-center gap-1.5 px-3 py-0"
          >
            {searching ? (
              <Loader2 className="h-4 w-4 animate-spin" aria-hidden />
            ) : (
              <Search className="h-4 w-4" aria-hidden />
            )}
            Find
          </Button>
        </div>
        {searchError ? (
          <span className="text-xs text-destructive" data-testid="model-search">
            {searchError}
          </span>
        ) : found ? (
          <span className="text-xs text-muted-foreground" data-testid="model-search">
            {foundModelsText(found)}
          </span>
        ) : null}
      </div>
      <div className="flex justify-end gap-2">
        <button
          type="button"
          onClick={props.onCancel}
          className="rounded-md px-4 py-2 text-sm text-muted-foreground hover:bg-white/10"
        >
          Cancel
        </button>
        <Button look="primary" size="large" onClick={() => props.onSave(baseUrl, model)}>
          Save
        </Button>
      </div>
    </ModalDialog>
  );
}
