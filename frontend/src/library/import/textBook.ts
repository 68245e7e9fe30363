// Plain text and Markdown books: the file's text cut into chapters; Markdown
// marks stay in the text.
import { splitIntoChapters } from "./chapters";
import { type ImportedBook, titleFromFileName } from "./bookRecord";

export function readTextBook(text: string, fileName: string): ImportedBook {
  // NUL characters never occur in text; a file holding them is some other
  // kind of file under a text file's name.
  if (text.includes("\u0000")) throw new Error(`${fileName} is not a text file.`);
  if (text.trim() === "") throw new Error(`${fileName} is empty.`);
  const title = titleFromFileName(fileName);
  const chapters = splitIntoChapters(text, title);
  if (chapters.length === 0) throw new Error(`${fileName} has no readable text.`);
  return { title, author: "Unknown author", chapters };
}
