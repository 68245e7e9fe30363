// The error of the agents screen, under what failed, with its Dismiss button.
import { X } from "lucide-react";
import { IconButton } from "../../ui/IconButton";

export function AgentErrorLine({ text, onClose }: { text: string; onClose(): void }) {
  return (
    <div
      role="alert"
      className="mx-6 mb-2 flex items-start gap-2 rounded-md border border-destructive/40 bg-destructive/10 px-3 py-2 text-sm"
    >
      <span className="min-w-0 flex-1">{text}</span>
      <IconButton label="Dismiss" look="plain" onClick={onClose}>
        <X className="h-4 w-4" aria-hidden />
      </IconButton>
    </div>
  );
}
