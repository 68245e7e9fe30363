/** The address of a note's page. */
export const notePath = (id: string) => `/documents/${encodeURIComponent(id)}`;
