// One card of the chooser, for a journal method or a book outline alike.
import type { LucideIcon } from "lucide-react";
import { cn } from "../../text/cn";

export function TemplateCard(props: {
  name: string;
  description: string;
  meta?: string;
  icon: LucideIcon;
  active: boolean;
  onSelect(): void;
}) {
  const Icon = props.icon;
  return (
    <button
      type="button"
      onClick={props.onSelect}
      aria-current={props.active ? "true" : undefined}
      className={cn(
        "glass-card flex min-h-[168px] flex-col gap-2 rounded-lg border p-4 text-left transition hover:border-electric-blue/50 hover:shadow-glow-blue",
        props.active ? "border-electric-blue shadow-glow-blue" : "border-white/10",
      )}
    >
      <span className="flex items-center gap-2">
        <span className="rounded-md bg-electric-blue/15 p-2 text-electric-blue">
          <Icon className="h-5 w-5" aria-hidden />
        </span>
        {props.active ? (
          <span className="rounded-full bg-electric-blue/20 px-2 py-0.5 text-xs font-medium text-electric-blue">
            Current
          </span>
        ) : null}
      </span>
      <span className="font-semibold">{props.name}</span>
      <span className="line-clamp-2 text-sm text-muted-foreground">{props.description}</span>
      {props.meta ? <span className="mt-auto text-xs text-muted-foreground">{props.meta}</span> : null}
    </button>
  );
}
