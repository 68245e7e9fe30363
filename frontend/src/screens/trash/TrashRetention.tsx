// The trash's auto-clean: notes trashed more than the chosen number of days
// ago are deleted for good.
import { Loader2 } from "lucide-react";
import { cn } from "../../text/cn";
import { Button } from "../../ui/Button";
import { fieldClass } from "../../ui/fieldClass";

export function TrashRetention(props: {
  retention: string;
  onRetention(days: string): void;
  purging: boolean;
  onPurge(): void;
}) {
  const { retention, purging } = props;
  return (
    <div className="glass-card flex flex-wrap items-center gap-2 rounded-lg border border-white/10 px-4 py-3 text-sm">
      <span>Auto-clean notes trashed more than</span>
      <input
        type="number"
        min={1}
        max={3650}
        step={1}
        aria-label="Trash retention in days"
        value={retention}
        onChange={(event) => props.onRetention(event.target.value)}
        className={cn(fieldClass, "w-24 py-1")}
      />
      <span>days ago</span>
      <Button look="plain" disabled={purging} onClick={props.onPurge} className="ml-auto flex items-center gap-2">
        {purging ? <Loader2 className="h-4 w-4 animate-spin" aria-hidden /> : null}
        Purge older
      </Button>
    </div>
  );
}
