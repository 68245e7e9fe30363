// A search that waits for a quiet time after the last change of its input
// and shows only the answer of the latest request: an older answer arriving
// late is dropped. Used by both modes of the search page.
import { useEffect, useRef, useState } from "react";
import { errorText } from "../../backend/errorText";

export interface QuietSearch<T> {
  hits: T[];
  error: string | null;
  searching: boolean;
}

/**
 * Runs `run(input)` `delayMs` after the last change of `input` or `rerun`
 * while `active`. An empty input empties the hits without a call.
 */
export function useQuietSearch<T>(
  input: string,
  active: boolean,
  delayMs: number,
  run: (input: string) => Promise<T[]>,
  rerun: unknown = null,
): QuietSearch<T> {
  const [state, setState] = useState<QuietSearch<T>>({ hits: [], error: null, searching: false });
  const latest = useRef(0);
  const runRef = useRef(run);
  runRef.current = run;

  useEffect(() => {
    // Every change, a change of mode included, makes answers already asked for stale.
    const request = ++latest.current;
    if (!active) return;
    if (input === "") {
      setState({ hits: [], error: null, searching: false });
      return;
    }
    setState((now) => ({ ...now, searching: true }));
    const timer = setTimeout(() => {
      runRef.current(input).then(
        (hits) => {
          if (request === latest.current) setState({ hits, error: null, searching: false });
        },
        (failure: unknown) => {
          if (request === latest.current) setState({ hits: [], error: errorText(failure), searching: false });
        },
      );
    }, delayMs);
    return () => clearTimeout(timer);
  }, [input, active, delayMs, rerun]);

  return state;
}
