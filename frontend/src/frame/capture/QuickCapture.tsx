// The quick capture card: pick what the text is, type it, save. The card is
// made afresh each time it opens, so it always starts empty.
import { useState } from "react";
import { useNavigate } from "react-router-dom";
import { Send, X } from "lucide-react";
import { cn } from "../../text/cn";
import { IconButton } from "../../ui/IconButton";
import { CAPTURE_KINDS, saveCapture, type CaptureType } from "./captureKinds";
import { Button } from "../../ui/Button";

export function QuickCapture({ onClose }: { onClose?(): void }) {
  const navigate = useNavigate();
  const [text, setText] = useState("");
  const [kind, setKind] = useState<CaptureType | null>(null);
  const blank = text.trim() === "";

  const save = async (type: CaptureType) => {
    try {
      const next = await saveCapture(type, text);
      navigate(next);
      setText("");
      setKind(null);
      onClose?.();
    } catch (failure) {
      console.error("Failed to create quick capture:", failure);
    }
  };

  return (
    <div className="glass-panel rounded-xl border border-electric-blue/30 p-5 shadow-glow-blue">
      <div className="mb-4 flex items-center justify-between">
        <h2 className="text-lg font-semibold">Quick Capture</h2>
        {onClose ? (
          <IconButton label="Close" look="plain" onClick={onClose}>
            <X className="h-4 w-4" aria-hidden />
          </IconButton>
        ) : null}
      </div>
      <div className="grid gap-2">
        {CAPTURE_KINDS.map((entry) => {
          const Icon = entry.icon;
          const chosen = kind === entry.type;
          return (
            <button
              key={entry.type}
              type="button"
              aria-pressed={chosen}
              onClick={() => (blank ? setKind(entry.type) : void save(entry.type))}
              className={cn(
                "flex items-center gap-3 rounded-lg border px-3 py-2 text-left transition",
                chosen ? entry.selectedClass : "border-white/10 hover:bg-white/5",
              )}
            >
              <span className={cn("flex h-9 w-9 shrink-0 items-center justify-center rounded-md", entry.iconClass)}>
                <Icon className="h-5 w-5" aria-hidden />
              </span>
              <span className="flex min-w-0 flex-col">
                <span className="text-sm font-medium">{entry.label}</span>
                <span className="text-xs text-muted-foreground">{entry.description}</span>
              </span>
            </button>
          );
        })}
      </div>
      {kind ? (
        <div className="mt-4 flex flex-col gap-2">
          <textarea
            autoFocus
            aria-label="Capture text"
            value={text}
            onChange={(event) => setText(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
                event.preventDefault();
                void save(kind);
              }
            }}
            rows={4}
            placeholder="Start typing... (Ctrl+Enter to save)"
            className="w-full resize-none rounded-md border border-white/10 bg-black/40 px-3 py-2 text-sm outline-none focus:border-electric-blue/60"
          />
          <Button
            look="primary"
            disabled={blank}
            onClick={() => void save(kind)}
            className="flex w-full items-center justify-center gap-2 px-3 py-2 font-medium"
          >
            <Send className="h-4 w-4" aria-hidden />
            Save
          </Button>
        </div>
      ) : null}
      <p className="mt-4 text-xs text-muted-foreground">
        Tip: Press <kbd className="rounded border border-white/15 bg-white/5 px-1 font-mono">Ctrl+Shift+N</kbd> anywhere
        to open Quick Capture
      </p>
    </div>
  );
}
