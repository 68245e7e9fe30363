// The family-tree header's form that starts another tree under the name typed.
import { useFamilyTreeStore } from "../../familyTree/treeStore";
import { cn } from "../../text/cn";
import { BUTTON, INPUT } from "./fields";

export function NewTreeForm({ name, onName, onClose }: { name: string; onName(name: string): void; onClose(): void }) {
  return (
    <form
      className="mt-2 flex items-center gap-1"
      onSubmit={(event) => {
        event.preventDefault();
        if (name.trim() === "") return;
        useFamilyTreeStore.getState().createTree(name);
        onClose();
      }}
    >
      <input
        aria-label="New tree name"
        placeholder="Another family, another tree…"
        value={name}
        onChange={(event) => onName(event.target.value)}
        className={cn(INPUT, "w-72")}
        autoFocus
      />
      <button type="submit" className={BUTTON}>
        Create
      </button>
      <button type="button" className={BUTTON} onClick={onClose}>
        Cancel
      </button>
    </form>
  );
}
