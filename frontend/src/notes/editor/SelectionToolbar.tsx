// The floating bar over a selection inside a block row: each button wraps
// the selected text in a format's markers. Pressing a button keeps the
// selection.
import { useEffect, useState, type ReactNode } from "react";
import { Bold, Code, Highlighter, Italic, Strikethrough, Subscript, Superscript, Underline } from "lucide-react";
import { keepFocus } from "./BlockMenus";
import { BLOCK_ROW_PREFIX } from "./blockRows";
import type { InlineFormat } from "../inline/inlineSyntax";
import { wrapSelection } from "../inline/wrapSelection";
import { IconButton } from "../../ui/IconButton";

export const selectionFormats: ReadonlyArray<{ format: InlineFormat; label: string; icon: ReactNode }> = [
  { format: "bold", label: "Bold", icon: <Bold className="h-4 w-4" aria-hidden /> },
  { format: "italic", label: "Italic", icon: <Italic className="h-4 w-4" aria-hidden /> },
  { format: "underline", label: "Underline", icon: <Underline className="h-4 w-4" aria-hidden /> },
  { format: "strikethrough", label: "Strikethrough", icon: <Strikethrough className="h-4 w-4" aria-hidden /> },
  { format: "highlight", label: "Highlight", icon: <Highlighter className="h-4 w-4" aria-hidden /> },
  { format: "code", label: "Code", icon: <Code className="h-4 w-4" aria-hidden /> },
  { format: "superscript", label: "Superscript (^text^)", icon: <Superscript className="h-4 w-4" aria-hidden /> },
  { format: "subscript", label: "Subscript (~text~)", icon: <Subscript className="h-4 w-4" aria-hidden /> },
];

export function SelectionToolbar() {
  const [toolbar, setToolbar] = useState<{ top: number; left: number } | null>(null);

  // The bar follows the document's selection.
  useEffect(() => {
    const onSelection = () => {
      const selection = document.getSelection();
      // A caret (every key moves it) has no text: no need to ask the page's layout for it.
      if (!selection || selection.rangeCount === 0 || selection.isCollapsed || selection.toString().trim() === "") {
        setToolbar(null);
        return;
      }
      const range = selection.getRangeAt(0);
      const start = range.startContainer;
      const element = start.nodeType === Node.ELEMENT_NODE ? (start as Element) : start.parentElement;
      if (!element?.closest(`[id^="${BLOCK_ROW_PREFIX}"]`)) {
        setToolbar(null);
        return;
      }
      const rect = range.getBoundingClientRect();
      setToolbar({ top: rect.top - 48, left: rect.left + rect.width / 2 - 100 });
    };
    document.addEventListener("selectionchange", onSelection);
    return () => document.removeEventListener("selectionchange", onSelection);
  }, []);

  if (!toolbar) return null;
  return (
    <div
      role="toolbar"
      aria-label="Format the selection"
      onMouseDown={keepFocus}
      style={{ top: toolbar.top, left: toolbar.left }}
      className="fixed z-50 flex items-center gap-0.5 rounded-lg border border-white/10 bg-card p-1 shadow-lg"
    >
      {selectionFormats.map((entry) => (
        <IconButton
          look="plain"
          key={entry.format}
          label={entry.label}
          onMouseDown={keepFocus}
          onClick={() => {
            wrapSelection(entry.format);
            setToolbar(null);
          }}
          className="p-1.5"
        >
          {entry.icon}
        </IconButton>
      ))}
    </div>
  );
}
