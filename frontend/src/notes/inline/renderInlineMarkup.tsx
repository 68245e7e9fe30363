// The shown form of a text block: the tokens of the inline syntax as React
// elements, the note's characters always as text children (never as markup),
// and the in-note search's matches marked inside the text only.
import type { CSSProperties, ReactNode } from "react";
import { parseInline, type InlineFormat, type InlineNode } from "./inlineSyntax";

const HIGHLIGHT_STYLE: CSSProperties = { backgroundColor: "#FFCC00", color: "#000", padding: "0 2px" };
const CODE_STYLE: CSSProperties = {
  background: "#0a0a0f",
  padding: "2px 4px",
  borderRadius: "4px",
  fontFamily: "monospace",
};

function escapePattern(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

/** Marks every occurrence of the search text in one stretch of text, ignoring case. */
function markMatches(text: string, search: RegExp | null, key: string): ReactNode {
  if (!search) return text;
  const parts: ReactNode[] = [];
  let last = 0;
  search.lastIndex = 0;
  for (let match = search.exec(text); match; match = search.exec(text)) {
    if (match.index > last) parts.push(text.slice(last, match.index));
    parts.push(
      <mark key={`${key}m${match.index}`} className="rounded-sm bg-sun text-black">
        {match[0]}
      </mark>,
    );
    last = match.index + match[0].length;
  }
  if (parts.length === 0) return text;
  if (last < text.length) parts.push(text.slice(last));
  return parts;
}

function formatElement(format: InlineFormat, key: string, children: ReactNode): ReactNode {
  switch (format) {
    case "bold":
      return <strong key={key}>{children}</strong>;
    case "italic":
      return <em key={key}>{children}</em>;
    case "underline":
      return <u key={key}>{children}</u>;
    case "strikethrough":
      return <s key={key}>{children}</s>;
    case "highlight":
      return (
        <mark key={key} style={HIGHLIGHT_STYLE}>
          {children}
        </mark>
      );
    case "code":
      return (
        <code key={key} style={CODE_STYLE}>
          {children}
        </code>
      );
    case "superscript":
      return (
        <sup key={key} className="text-[0.7em] text-electric-blue">
          {children}
        </sup>
      );
    case "subscript":
      return (
        <sub key={key} className="text-[0.7em] text-electric-violet">
          {children}
        </sub>
      );
  }
}

interface RenderContext {
  /** The stored text the nodes' places point into. */
  text: string;
  search: RegExp | null;
  /** Wiki links are links a person can Tab to (where the view follows them). */
  focusableLinks: boolean;
}

function renderNodes(nodes: readonly InlineNode[], context: RenderContext, prefix: string): ReactNode[] {
  const { search } = context;
  return nodes.map((node, index) => {
    const key = `${prefix}${index}`;
    switch (node.kind) {
      case "text":
        return <span key={key}>{markMatches(node.text, search, key)}</span>;
      case "format":
        return formatElement(node.format, key, renderNodes(node.children, context, `${key}.`));
      case "mention":
        return (
          <span
            key={key}
            data-mention=""
            data-doc-id={node.documentId}
            className="cursor-default font-medium text-electric-blue underline decoration-electric-blue/40 underline-offset-2"
          >
            {markMatches("@", search, `${key}@`)}
            {renderNodes(node.label, context, `${key}.`)}
          </span>
        );
      case "wikiLink":
        return (
          <span
            key={key}
            data-wiki-link={context.text.slice(node.start + 2, node.end - 2)}
            role={context.focusableLinks ? "link" : undefined}
            tabIndex={context.focusableLinks ? 0 : undefined}
            className="rounded bg-electric-violet/20 px-1 text-[#a79cff] ring-1 ring-electric-violet/40"
          >
            {markMatches("[[", search, `${key}[`)}
            {renderNodes(node.children, context, `${key}.`)}
            {markMatches("]]", search, `${key}]`)}
          </span>
        );
      case "footnoteRef":
        return (
          <sup key={key} data-footnote-ref="" className="text-[0.7em] font-medium text-[#a79cff]">
            {markMatches("[^", search, `${key}[`)}
            {renderNodes(node.children, context, `${key}.`)}
            {markMatches("]", search, `${key}]`)}
          </sup>
        );
    }
  });
}

/** The search text as a literal, case-blind pattern; none for a blank search. */
export function searchPattern(search: string): RegExp | null {
  if (search.trim() === "") return null;
  return new RegExp(escapePattern(search), "giu");
}

/** The shown form of a text block's stored text, with the search text marked (and its wiki links tab stops, when asked). */
export function renderInlineMarkup(text: string, search = "", { focusableLinks = false } = {}): ReactNode[] {
  if (text === "") return [];
  return renderNodes(parseInline(text), { text, search: searchPattern(search), focusableLinks }, "n");
}
