// The frame of the note page's sliding panels (history, footnotes): over the
// right edge, the full width on narrow windows and at most 24 rem, with a
// dimmed backdrop below 1280 px that closes it.
import type { ReactNode } from "react";
import { X } from "lucide-react";
import { IconButton } from "../shell/IconButton";

export function SidePanel(props: {
  title: string;
  icon: ReactNode;
  count: number;
  closeLabel: string;
  onClose(): void;
  actions?: ReactNode;
  children: ReactNode;
}) {
  return (
    <>
      <button
        type="button"
        aria-label={props.closeLabel}
        onClick={props.onClose}
        className="fixed inset-0 z-30 bg-black/50 xl:hidden"
      />
      <aside
        aria-label={props.title}
        className="fixed inset-y-0 right-0 z-40 bg-card/95 backdrop-blur flex w-full max-w-[24rem] flex-col border-l border-white/10 shadow-2xl"
      >
        <header className="flex items-center gap-2 border-b border-white/10 px-4 py-3">
          {props.icon}
          <h2 className="font-semibold">{props.title}</h2>
          <span className="rounded-full bg-white/10 px-2 text-xs tabular-nums text-muted-foreground">{props.count}</span>
          <div className="ml-auto flex items-center gap-1">
            {props.actions}
            <IconButton look="plain" label={props.closeLabel} onClick={props.onClose}>
              <X className="h-4 w-4" aria-hidden />
            </IconButton>
          </div>
        </header>
        <div className="flex-1 overflow-y-auto p-4">{props.children}</div>
      </aside>
    </>
  );
}
