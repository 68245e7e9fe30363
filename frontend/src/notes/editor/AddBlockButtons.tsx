// The two ways the editor offers to add a block with the mouse: the prompt of
// an empty note and the "Add block" button under the last row.
import { Plus } from "lucide-react";
import { Button } from "../../ui/Button";

export function FirstBlockPrompt({ onCreate }: { onCreate(): void }) {
  return (
    <div className="flex flex-col items-start gap-3 rounded-lg border border-dashed border-white/15 p-6 text-muted-foreground">
      <p>Press Enter to start typing</p>
      <Button look="primary" data-first-block="" onClick={onCreate}>
        Create first block
      </Button>
    </div>
  );
}

export function AddBlockButton({ onAdd }: { onAdd(): void }) {
  return (
    <button
      type="button"
      onClick={onAdd}
      className="mt-2 flex w-fit items-center gap-1 rounded-md px-2 py-1 text-sm text-muted-foreground hover:bg-white/5 hover:text-foreground"
    >
      <Plus className="h-4 w-4" aria-hidden />
      Add block
    </button>
  );
}
