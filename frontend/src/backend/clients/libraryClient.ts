// The reading library's calls, one back-end command each. `call` is the door
// they go through: the page's `invoke`, or a test's stand-in.
import type { LibraryBook } from "../records";
import { type Invoke, invoke } from "../invoke";

export function libraryClient(call: Invoke = invoke) {
  return {
    list: () => call("list_library_books", {}),
    add: (book: LibraryBook) => call("add_library_book", { book }),
    /** Answers whether a book was deleted. */
    delete: (id: string) => call("delete_library_book", { id }),
  };
}
