// The notes the graph shows, as a list beside it: the keyboard's way to the
// nodes. One Tab stop; the arrows choose a note and Enter opens it.
import { useEffect, useId, useState, type KeyboardEvent } from "react";
import { cn } from "../../text/cn";
import { movedChoice } from "../../ui/listChoice";
import type { LayoutNode } from "./graphLayout";

export function GraphNoteList({ nodes, onOpen }: { nodes: readonly LayoutNode[]; onOpen(id: string): void }) {
  const [chosen, setChosen] = useState<number | null>(null);
  const listId = useId();
  const at = chosen !== null && chosen < nodes.length ? chosen : null;
  const optionId = (index: number) => `${listId}-${index}`;

  useEffect(() => {
    if (at !== null) document.getElementById(optionId(at))?.scrollIntoView?.({ block: "nearest" });
  });

  const onKeyDown = (event: KeyboardEvent<HTMLUListElement>) => {
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      event.preventDefault();
      setChosen(movedChoice(at, event.key === "ArrowDown" ? 1 : -1, nodes.length));
    } else if (event.key === "Enter" && at !== null) {
      event.preventDefault();
      onOpen(nodes[at]!.id);
    }
  };

  return (
    <ul
      role="listbox"
      aria-label="Notes in the graph"
      tabIndex={0}
      aria-activedescendant={at !== null ? optionId(at) : undefined}
      onKeyDown={onKeyDown}
      className="glass-panel absolute bottom-4 right-4 max-h-40 w-56 overflow-y-auto rounded-lg border p-1 text-sm"
    >
      {nodes.map((node, index) => (
        <li
          key={node.id}
          id={optionId(index)}
          role="option"
          aria-selected={index === at}
          onClick={() => onOpen(node.id)}
          className={cn(
            "cursor-pointer truncate rounded px-2 py-0.5",
            index === at ? "bg-electric-blue/20 text-foreground" : "text-muted-foreground hover:bg-white/5",
          )}
        >
          {node.title || "Untitled"}
        </li>
      ))}
    </ul>
  );
}
