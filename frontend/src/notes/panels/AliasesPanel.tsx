// The note's aliases: other names wiki links and embeds find it by. The whole
// list is stored at once; a refused list is taken back.
import { useEffect, useRef, useState } from "react";
import { Plus, X } from "lucide-react";
import { useDocumentStore } from "../../stores/documentStore";
import { errorText } from "../../backend/errorText";
import { IconButton } from "../../ui/IconButton";
import { focusWhenLost } from "../../ui/focusReturn";

export function AliasesPanel({ documentId, aliases }: { documentId: string; aliases: string[] }) {
  const updateDocument = useDocumentStore((s) => s.updateDocument);
  const [shown, setShown] = useState<string[]>(aliases);
  const [editing, setEditing] = useState(false);
  const [typed, setTyped] = useState("");
  const typedNow = useRef("");
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState("");
  const aliasButton = useRef<HTMLButtonElement>(null);

  useEffect(() => setShown(aliases), [aliases]);

  const save = async (next: string[]) => {
    setSaving(true);
    setError("");
    const remembered = shown;
    setShown(next);
    try {
      await updateDocument(documentId, { aliases: next });
    } catch (failure) {
      setShown(remembered);
      setError(errorText(failure));
    } finally {
      setSaving(false);
    }
  };

  const type = (text: string) => {
    typedNow.current = text;
    setTyped(text);
  };

  // The field goes, and with it the focus, unless the person put it elsewhere: it goes back to the
  // "Alias" button that opened the field.
  const close = () => {
    type("");
    setEditing(false);
    focusWhenLost(() => aliasButton.current);
  };

  const add = () => {
    const alias = typedNow.current.trim();
    close();
    if (alias !== "") void save([...shown, alias]);
  };

  return (
    <div className="flex flex-col gap-1">
      <div className="flex flex-wrap items-center gap-2 text-sm">
        <span className="text-xs font-semibold uppercase tracking-wide text-muted-foreground">Aliases</span>
        {shown.map((alias, index) => (
          <span
            key={`${index}:${alias}`}
            className="flex items-center gap-1 rounded-full border border-electric-violet/40 bg-electric-violet/10 py-0.5 pl-2.5 pr-1 text-xs"
          >
            {alias}
            <IconButton
              label={`Remove alias ${alias}`}
              title={null}
              onClick={() => void save(shown.filter((entry) => entry !== alias))}
              className="rounded-full p-0.5 text-muted-foreground hover:bg-white/10 hover:text-foreground"
            >
              <X className="h-3 w-3" aria-hidden />
            </IconButton>
          </span>
        ))}
        {editing ? (
          <input
            autoFocus
            value={typed}
            placeholder="Alias, then Enter"
            aria-label="New alias"
            onChange={(event) => type(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === "Enter") {
                event.preventDefault();
                add();
              } else if (event.key === "Escape") {
                close();
              }
            }}
            onBlur={add}
            className="w-40 rounded-md border border-white/10 bg-black/30 px-2 py-0.5 text-xs outline-none focus:border-electric-violet/60"
          />
        ) : (
          <button
            ref={aliasButton}
            type="button"
            // Not disabled while saving, only marked so: the focus given back to it after Enter stays.
            aria-disabled={saving}
            onClick={() => {
              if (!saving) setEditing(true);
            }}
            className="flex items-center gap-1 rounded-md px-1.5 py-0.5 text-xs text-muted-foreground hover:bg-white/10 hover:text-foreground aria-disabled:opacity-50"
          >
            <Plus className="h-3 w-3" aria-hidden />
            Alias
          </button>
        )}
        {saving ? <span className="text-xs text-muted-foreground">Saving…</span> : null}
      </div>
      {error ? <p className="text-xs text-destructive">{error}</p> : null}
      {shown.length === 0 && !editing ? (
        <p className="text-xs text-muted-foreground">Aliases let other notes link here by another name.</p>
      ) : null}
    </div>
  );
}
