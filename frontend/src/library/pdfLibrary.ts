// The PDF text library is a separate module, loaded the first time a PDF
// book is imported; its worker is served at /pdf/pdf.worker.min.mjs.
type PdfLibrary = typeof import("pdfjs-dist");

export const PDF_WORKER_PATH = "pdf/pdf.worker.min.mjs";

let loading: Promise<PdfLibrary> | null = null;

export function loadPdfLibrary(): Promise<PdfLibrary> {
  loading ??= import("pdfjs-dist").then((library) => {
    if (!library.GlobalWorkerOptions.workerSrc && typeof document !== "undefined") {
      library.GlobalWorkerOptions.workerSrc = `/${PDF_WORKER_PATH}`;
    }
    return library;
  });
  return loading;
}
