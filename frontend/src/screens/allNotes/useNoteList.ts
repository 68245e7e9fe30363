// The notes the all-notes screen lists. The whole list of a large vault takes
// seconds to send and read, so while the store holds no list yet the screen
// first asks for the rows it shows first (the newest changes, the list's own
// order) and shows those; the store's whole list replaces them when it
// arrives. `whole` tells the screen whether what it lists is the whole list:
// until then counts, "no notes" texts and filters say that it is loading.
import { useEffect, useLayoutEffect, useState } from "react";
import type { Document } from "../../backend/records";
import { useDocumentStore } from "../../stores/documentStore";
import { takeFirstRows } from "./firstRows";

export interface NoteList {
  documents: Document[];
  whole: boolean;
}

export function useNoteList(): NoteList {
  const documents = useDocumentStore((state) => state.documents);
  const [firstRows, setFirstRows] = useState<Document[]>([]);
  const [listed, setListed] = useState(false);
  // A layout effect: it runs before the sidebar's effect asks for the whole
  // list (when the frame did not ask for the first rows already), and the
  // back-end answers calls in the order they arrive, so the first rows do not
  // wait behind the whole list.
  useLayoutEffect(() => {
    if (useDocumentStore.getState().documents.length > 0) return;
    let mounted = true;
    takeFirstRows().then(
      (rows) => mounted && setFirstRows(rows),
      // The whole list's load reports its own failure.
      () => undefined,
    );
    return () => {
      mounted = false;
    };
  }, []);
  useEffect(() => {
    let mounted = true;
    const store = useDocumentStore.getState();
    const done = () => mounted && setListed(true);
    store.loadDocuments().then(done, done);
    void store.loadFolders();
    return () => {
      mounted = false;
    };
  }, []);
  // A list the store already holds is a whole one (read before this screen opened).
  const whole = listed || documents.length > 0;
  return { documents: whole ? documents : firstRows, whole };
}
