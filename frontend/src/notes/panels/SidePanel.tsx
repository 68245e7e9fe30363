// The frame of the note page's sliding panels (history, footnotes): over the
// right edge, the full width on narrow windows and at most 24 rem. Below
// 1280 px it is a dialog over a dimmed backdrop (a click beside it closes it);
// from 1280 px it lies beside the note, which stays usable while it is open.
import type { ReactNode } from "react";
import { X } from "lucide-react";
import { CompanionPanel } from "../../ui/CompanionPanel";
import { IconButton } from "../../ui/IconButton";
import { ModalDialog } from "../../ui/ModalDialog";
import { useWideWindow } from "../../ui/useWideWindow";

/** From this window width the panels leave the page usable beside them. */
export const PANEL_BESIDE_WIDTH = 1280;

const PANEL_PLACE = "fixed inset-y-0 right-0 z-40 w-full max-w-[24rem]";

/**
 * The room the note page leaves at its right while a panel lies beside it
 * (the panel's width): the note's header and column narrow, so no control of
 * the note lies under the panel.
 */
export const PANEL_BESIDE_ROOM = "pr-[24rem]";

export function SidePanel(props: {
  title: string;
  icon: ReactNode;
  count: number;
  closeLabel: string;
  onClose(): void;
  actions?: ReactNode;
  children: ReactNode;
}) {
  const beside = useWideWindow(PANEL_BESIDE_WIDTH);
  const body = <PanelBody {...props} />;
  if (beside) {
    return (
      <CompanionPanel label={props.title} onClose={props.onClose} className={PANEL_PLACE}>
        {body}
      </CompanionPanel>
    );
  }
  // A dialog: the focus goes in, Tab stays inside, Escape or a click beside it closes it, and the
  // focus goes back to the button that opened it.
  return (
    <ModalDialog
      label={props.title}
      onClose={props.onClose}
      closeOnBackdrop
      backdropLabel={props.closeLabel}
      layerClassName="fixed inset-0 z-30 bg-black/50"
      className={PANEL_PLACE}
    >
      <aside aria-label={props.title} className="h-full">
        {body}
      </aside>
    </ModalDialog>
  );
}

function PanelBody(props: Parameters<typeof SidePanel>[0]) {
  return (
    <div className="flex h-full flex-col border-l border-white/10 bg-card shadow-2xl">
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
    </div>
  );
}
