// The book as a Markdown file: the details, then every page, from what is in
// the editor whether saved or not.
import type { Page } from "./journalEntries";
import type { BookSettings } from "./bookSettings";

export function bookMarkdown(settings: BookSettings, pages: readonly Page[]): string {
  const pieces = [`# ${settings.title}`];
  if (settings.subtitle) pieces.push(`## ${settings.subtitle}`);
  pieces.push(`**Author:** ${settings.author || "Unknown"}`);
  if (settings.genre) pieces.push(`**Genre:** ${settings.genre}`);
  if (settings.description) pieces.push("---", settings.description);
  if (settings.dedication) pieces.push("---", `*${settings.dedication}*`);
  if (settings.epigraph) pieces.push(`> ${settings.epigraph}`);
  pieces.push("---");
  for (const page of [...pages].sort((a, b) => a.order - b.order)) {
    if (/^(Title|Dedication|Foreword)/.test(page.title)) {
      pieces.push(page.content);
    } else if (page.title.startsWith("Part")) {
      pieces.push("---", `# ${page.title}`, page.content);
    } else {
      pieces.push(`## ${page.title}`, page.content);
    }
  }
  return pieces.map((piece) => `${piece}\n\n`).join("");
}

/** The file name: the title with every character but A-Z, a-z and 0-9 made "_", and ".md". */
export function bookFileName(title: string): string {
  return `${Array.from(title, (ch) => (/[A-Za-z0-9]/.test(ch) ? ch : "_")).join("")}.md`;
}
