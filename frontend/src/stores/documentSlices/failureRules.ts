// What an action of the document store does when its call to the back-end
// fails. Every action follows one of five rules:
//
//   "loading"  the loading flag is raised (and `error` cleared) before
//              the call; a failure lowers it, keeps its text in `error`
//              and the action answers its fallback. The body lowers the flag
//              itself with its answer, so no screen sees the answer still
//              loading.
//   "shown"    the failure's text is kept in `error`; the action answers
//              its fallback.
//   "shown, passed on"
//              the text is kept in `error` and the failure is thrown on
//              to the caller, which tells the user in its own way.
//   "logged"   the failure only goes to the console; the action answers its
//              fallback (an empty list, null, false).
//   "passed on"
//              the failure goes to the console and on to the caller;
//              `error` is left alone.
//
// Under every rule the action's phrase, when it has one, goes to the console
// before the failure itself.
import { errorText } from "../../backend/errorText";

/** How the store's calls went: a list loading, and the text of the last failure kept. */
export interface CallState {
  isLoading: boolean;
  /**
   * The text of the last failure kept by an action's rule. Read by the note
   * page to say why a note from a template could not be made.
   */
  error: string | null;
}

export const initialCallState: CallState = { isLoading: false, error: null };

export type FailureRule = "loading" | "shown" | "shown, passed on" | "logged" | "passed on";
type PassedOn = "shown, passed on" | "passed on";
type Answered = Exclude<FailureRule, PassedOn>;

const RULES: Record<FailureRule, { loads: boolean; keepsText: boolean; passesOn: boolean }> = {
  loading: { loads: true, keepsText: true, passesOn: false },
  shown: { loads: false, keepsText: true, passesOn: false },
  "shown, passed on": { loads: false, keepsText: true, passesOn: true },
  logged: { loads: false, keepsText: false, passesOn: false },
  "passed on": { loads: false, keepsText: false, passesOn: true },
};

export interface Attempt {
  /** Runs `work`; a failure is treated by `rule` and rejects the answer. */
  <T>(rule: PassedOn, phrase: string | null, work: () => Promise<T>): Promise<T>;
  /** Runs `work`; a failure is treated by `rule` and the answer is `fallback`'s (undefined without one). */
  <T, F = undefined>(
    rule: Answered,
    phrase: string,
    work: () => Promise<T>,
    fallback?: (failure: unknown) => F,
  ): Promise<T | F>;
}

/** The one door of the store's actions to the back-end's failures, writing through `set`. */
export function failureRules(set: (partial: Partial<CallState>) => void): Attempt {
  return (async <T, F>(
    rule: FailureRule,
    phrase: string | null,
    work: () => Promise<T>,
    fallback?: (failure: unknown) => F,
  ) => {
    const { loads, keepsText, passesOn } = RULES[rule];
    if (loads) set({ isLoading: true, error: null });
    try {
      return await work();
    } catch (failure) {
      if (phrase !== null) console.error(phrase, failure);
      if (keepsText) set(loads ? { isLoading: false, error: errorText(failure) } : { error: errorText(failure) });
      if (passesOn) throw failure;
      return fallback?.(failure);
    }
  }) as Attempt;
}
