// Reads a picked tree file off the page's thread, so a large GEDCOM file does
// not stop the page while it is parsed.
import { readTreeFile } from "../../familyTree/treeFiles";

self.onmessage = async (event: MessageEvent<File>) => {
  self.postMessage(await readTreeFile(event.data));
};
