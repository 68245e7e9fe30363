// The modal dialogs open now, in the order they opened. Only the top-most one
// holds the keyboard: a dialog opened over another (the command palette over
// a panel) takes the focus without the one below pulling it back.

const open: object[] = [];

/** Puts a dialog on top; answers the function that takes it off. */
export function openLayer(layer: object): () => void {
  open.push(layer);
  return () => {
    const at = open.lastIndexOf(layer);
    if (at >= 0) open.splice(at, 1);
  };
}

/** Whether `layer` is the top-most open dialog. */
export const isTopLayer = (layer: object) => open[open.length - 1] === layer;
