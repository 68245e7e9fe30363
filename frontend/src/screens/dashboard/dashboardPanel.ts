/** The look of each card of the dashboard. */
export const panel = "glass-card rounded-lg border p-5";
