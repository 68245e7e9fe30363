// Book files the tests make for themselves: EPUB archives built with JSZip
// and small PDFs written object by object (a text PDF, one with only a
// drawing, one locked with a password, one damaged).
import JSZip from "jszip";

const escapeXml = (text) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");

/** A ZIP archive of the given entries (path → text), as bytes. */
export async function zipBytes(entries) {
  const zip = new JSZip();
  for (const [path, text] of Object.entries(entries)) zip.file(path, text);
  return zip.generateAsync({ type: "uint8array" });
}

/** The entries of an EPUB: container, package document, one XHTML file per chapter. */
export function epubEntries({ title, author, chapters, folder = "OEBPS", spineExtra = [], progression, language }) {
  const prefix = folder ? `${folder}/` : "";
  const items = chapters.map(
    (_, index) => `<item id="c${index + 1}" href="text/c${index + 1}.xhtml" media-type="application/xhtml+xml"/>`,
  );
  const extraItems = spineExtra.map(
    (href, index) => `<item id="x${index + 1}" href="${href}" media-type="application/xhtml+xml"/>`,
  );
  const refs = [...chapters.map((_, index) => `c${index + 1}`), ...spineExtra.map((_, index) => `x${index + 1}`)];
  const entries = {
    mimetype: "application/epub+zip",
    "META-INF/container.xml": `<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles><rootfile full-path="${prefix}content.opf" media-type="application/oebps-package+xml"/></rootfiles></container>`,
    [`${prefix}content.opf`]: `<?xml version="1.0"?><package xmlns="http://www.idpf.org/2007/opf" version="3.0"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/">${title ? `<dc:title>${escapeXml(title)}</dc:title>` : ""}${author ? `<dc:creator>${escapeXml(author)}</dc:creator>` : ""}${language ? `<dc:language>${language}</dc:language>` : ""}</metadata><manifest>${[...items, ...extraItems].join("")}</manifest><spine${progression ? ` page-progression-direction="${progression}"` : ""}>${refs.map((id) => `<itemref idref="${id}"/>`).join("")}</spine></package>`,
  };
  chapters.forEach((chapter, index) => {
    const heading = chapter.title ? `<h1>${escapeXml(chapter.title)}</h1>` : "";
    const body = chapter.paragraphs.map((text) => `<p>${escapeXml(text)}</p>`).join("\n") + (chapter.html ?? "");
    const root = chapter.rootAttributes ? ` ${chapter.rootAttributes}` : "";
    entries[`${prefix}text/c${index + 1}.xhtml`] =
      `<?xml version="1.0"?><html xmlns="http://www.w3.org/1999/xhtml"${root}><head><title>${escapeXml(chapter.title ?? "")}</title><style>p{}</style></head><body>${heading}\n${body}</body></html>`;
  });
  return entries;
}

export const epubBytes = (book) => zipBytes(epubEntries(book));

const pdfString = (text) => `(${text.replace(/[\\()]/g, (mark) => `\\${mark}`)})`;

/** A content stream writing each line of the page under the one before. */
const textStream = (lines) =>
  `BT /F1 12 Tf 72 720 Td 16 TL ${lines.map((line) => `${pdfString(line)} Tj T*`).join(" ")} ET`;

/**
 * A PDF of the given pages: each page a list of text lines, or
 * `{ drawing: true }` for a page with a filled square and no text.
 * `locked` adds an encryption dictionary whose user password is not empty.
 */
export function pdfBytes(pages, { locked = false } = {}) {
  const objects = [];
  const add = (body) => {
    objects.push(body);
    return objects.length;
  };
  add("<< /Type /Catalog /Pages 2 0 R >>");
  add(null);
  const font = add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  const kids = pages.map((page) => {
    const stream = Array.isArray(page) ? textStream(page) : "0 0 1 rg 100 100 300 300 re f";
    const content = add(`<< /Length ${stream.length} >>\nstream\n${stream}\nendstream`);
    return add(
      `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 ${font} 0 R >> >> /Contents ${content} 0 R >>`,
    );
  });
  objects[1] = `<< /Type /Pages /Kids [${kids.map((id) => `${id} 0 R`).join(" ")}] /Count ${kids.length} >>`;
  const hex32 = "7a".repeat(32);
  const encrypt = locked ? add(`<< /Filter /Standard /V 1 /R 2 /O <${hex32}> /U <${"3c".repeat(32)}> /P -4 >>`) : 0;
  let text = "%PDF-1.4\n";
  const offsets = objects.map((body, index) => {
    const offset = text.length;
    text += `${index + 1} 0 obj\n${body}\nendobj\n`;
    return offset;
  });
  const xref = text.length;
  text += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  for (const offset of offsets) text += `${String(offset).padStart(10, "0")} 00000 n \n`;
  const extra = locked ? ` /Encrypt ${encrypt} 0 R /ID [<${"11".repeat(16)}> <${"11".repeat(16)}>]` : "";
  text += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R${extra} >>\nstartxref\n${xref}\n%%EOF\n`;
  return new TextEncoder().encode(text);
}

/** Bytes that start like a PDF and then stop making sense. */
export const damagedPdfBytes = () =>
  new TextEncoder().encode("%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 9 0 R\nthis is not the rest of a PDF\n");
