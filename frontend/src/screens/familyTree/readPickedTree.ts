// A picked tree file read in a worker; where no worker can run, on the page.
import type { Outcome } from "../../familyTree/outcome";
import { copyChildTypes, type FamilyTree } from "../../familyTree/records";
import { readTreeFile } from "../../familyTree/treeFiles";

/**
 * A tree that crossed from the worker: copying a value between threads gives
 * each child-to-pedigree map a prototype again, so each is made anew.
 */
function withOwnMaps(outcome: Outcome<FamilyTree>): Outcome<FamilyTree> {
  if (!outcome.ok) return outcome;
  const tree = outcome.value;
  return { ok: true, value: { ...tree, families: tree.families.map((family) => ({ ...family, childTypes: copyChildTypes(family.childTypes) })) } };
}

export function readPickedTree(file: File): Promise<Outcome<FamilyTree>> {
  if (typeof Worker === "undefined") return readTreeFile(file);
  return new Promise((done) => {
    const worker = new Worker(new URL("./importWorker.ts", import.meta.url), { type: "module" });
    worker.onmessage = (event: MessageEvent<Outcome<FamilyTree>>) => {
      worker.terminate();
      done(withOwnMaps(event.data));
    };
    worker.onerror = (event) => {
      event.preventDefault();
      worker.terminate();
      void readTreeFile(file).then(done);
    };
    worker.postMessage(file);
  });
}
