// The look of the page's text fields, number fields and drop-down lists.
export const fieldClass =
  "rounded-md border border-white/10 bg-black/40 px-3 py-2 text-sm outline-none focus:border-electric-blue/60";
