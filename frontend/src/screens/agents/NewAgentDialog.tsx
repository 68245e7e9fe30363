// "New agent": a name (required) and the agent's instructions.
import { useState } from "react";
import { ModalDialog } from "../../ui/ModalDialog";
import { Button } from "../../ui/Button";

const FIELD =
  "w-full rounded-md border border-white/10 bg-background px-3 py-2 text-sm outline-none focus:border-electric-blue/60";

export function NewAgentDialog(props: { onCreate(name: string, instructions: string): void; onCancel(): void }) {
  const [name, setName] = useState("");
  const [instructions, setInstructions] = useState("");
  const create = () => {
    if (name.trim()) props.onCreate(name, instructions);
  };
  return (
    <ModalDialog
      label="New agent"
      onClose={props.onCancel}
      layerClassName="fixed inset-0 z-40 flex items-center justify-center bg-black/60 p-4"
      className="flex w-full max-w-md flex-col gap-4 rounded-xl border border-white/10 bg-card p-6 shadow-xl"
    >
      <h2 className="text-lg font-semibold">New agent</h2>
      <label className="flex flex-col gap-1 text-sm">
        Name
        <input
          autoFocus
          value={name}
          onChange={(event) => setName(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter") {
              event.preventDefault();
              create();
            }
          }}
          placeholder="e.g. Editor, Research assistant"
          className={FIELD}
        />
      </label>
      <label className="flex flex-col gap-1 text-sm">
        Instructions
        <textarea
          rows={5}
          value={instructions}
          onChange={(event) => setInstructions(event.target.value)}
          placeholder="How should it work? Tone, constraints, what to focus on..."
          className={`${FIELD} resize-none`}
        />
      </label>
      <div className="flex justify-end gap-2">
        <button
          type="button"
          onClick={props.onCancel}
          className="rounded-md px-4 py-2 text-sm text-muted-foreground hover:bg-white/10"
        >
          Cancel
        </button>
        <Button look="primary" size="large" disabled={!name.trim()} onClick={create}>
          Create
        </Button>
      </div>
    </ModalDialog>
  );
}
