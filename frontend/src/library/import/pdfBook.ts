// PDF books: the text layer of every page, cut into chapters like plain text.
// The PDF library is loaded on the first PDF, with its worker.
import { loadPdfLibrary } from "../pdfLibrary";
import { splitIntoChapters } from "./chapters";
import { type ImportedBook, type ReadProgress, titleFromFileName } from "./bookRecord";

type PdfLibrary = Awaited<ReturnType<typeof loadPdfLibrary>>;

const MIN_VISIBLE_CHARACTERS = 20;

interface TextPiece {
  str?: string;
  hasEOL?: boolean;
}

export function pageText(items: readonly TextPiece[]): string {
  let text = "";
  for (const item of items) {
    if (typeof item.str !== "string") continue;
    text += item.str;
    if (item.hasEOL) text += "\n";
    else if (!text.endsWith(" ")) text += " ";
  }
  return text.replace(/[ \t]+/g, " ").trim();
}

// One worker serves every PDF of the page: it is started with the first one.
const workers = new WeakMap<PdfLibrary, InstanceType<PdfLibrary["PDFWorker"]>>();

function sharedWorker(library: PdfLibrary) {
  let worker = workers.get(library);
  if (!worker) {
    worker = new library.PDFWorker({ verbosity: library.VerbosityLevel.ERRORS });
    workers.set(library, worker);
  }
  return worker;
}

async function pageTexts(library: PdfLibrary, bytes: Uint8Array, onPage?: ReadProgress): Promise<string[]> {
  const document = await library.getDocument({
    data: bytes,
    worker: sharedWorker(library),
    isEvalSupported: false,
    useWorkerFetch: false,
    verbosity: library.VerbosityLevel.ERRORS,
  }).promise;
  try {
    const texts: string[] = [];
    for (let number = 1; number <= document.numPages; number += 1) {
      const page = await document.getPage(number);
      try {
        texts.push(pageText((await page.getTextContent()).items as TextPiece[]));
      } finally {
        page.cleanup();
      }
      onPage?.(number, document.numPages);
    }
    return texts;
  } finally {
    await document.destroy();
  }
}

export async function readPdfBook(
  bytes: ArrayBuffer | Uint8Array,
  fileName: string,
  loadLibrary: () => Promise<PdfLibrary> = loadPdfLibrary,
  onPage?: ReadProgress,
): Promise<ImportedBook> {
  const library = await loadLibrary();
  let texts: string[];
  try {
    // The library takes the buffer over; hand it a copy.
    texts = await pageTexts(library, new Uint8Array(bytes).slice(), onPage);
  } catch (failure) {
    if (failure instanceof Error && failure.name === "PasswordException") {
      throw new Error(`${fileName} is password-protected. Remove the password and import it again.`);
    }
    throw new Error(`${fileName} could not be read as a PDF. It may be damaged.`);
  }
  const text = texts.filter((page) => page !== "").join("\n\n");
  if (text.replace(/\s/g, "").length < MIN_VISIBLE_CHARACTERS) {
    throw new Error(
      `${fileName} has no text layer, so it is probably a scan. Run it through OCR (or convert it to EPUB) first.`,
    );
  }
  const title = titleFromFileName(fileName);
  const chapters = splitIntoChapters(text, title);
  if (chapters.length === 0) throw new Error(`${fileName} has no readable text.`);
  return { title, author: "Unknown author", chapters };
}
