/** The display text of a failure: an error's message, a string itself, else a fixed sentence. */
export function errorText(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  if (typeof failure === "string") return failure;
  return "Something went wrong.";
}
