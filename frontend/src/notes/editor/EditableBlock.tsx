// One text block. While it has no focus it shows the rendered inline syntax
// (React elements, never markup). Focused, its element holds the stored text
// itself, so every marker, mention target and footnote reference is edited as
// written and nothing is lost; the display is rebuilt when it loses focus.
// While editing, React renders no children into the element: the browser owns
// its content, and the page writes it only through `writeEditableText`.
import {
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type ClipboardEvent,
  type DragEvent,
  type FocusEvent,
  type KeyboardEvent,
  type MouseEvent,
  type MutableRefObject,
  type RefObject,
} from "react";
import { cn } from "../../text/cn";
import {
  pointAt,
  readEditableText,
  selectText,
  selectionStartOffset,
  setCaret,
  textOffsetOf,
  writeEditableText,
} from "../editableText";
import { parseInline, storedOffset, type InlineNode } from "../inline/inlineSyntax";
import { renderInlineMarkup } from "../inline/renderInlineMarkup";
import { typeOverSelection } from "../inline/wrapSelection";

export interface EditableHandle {
  /** Focuses the block with the caret at its start, its end or an offset in the text being edited. */
  focus(caret?: "start" | "end" | number): void;
  /** The block's text: the element's while editing, else the stored one. */
  text(): string;
  /** Replaces the text being edited and puts the caret at its end. */
  setText(text: string): void;
  /** Where the selection starts in the text being edited (the caret when collapsed); null when not editing. */
  selectionStart(): number | null;
}

export interface EditableBlockProps {
  blockId: string;
  text: string;
  /** What a screen reader calls the field: the block's kind. */
  label: string;
  /** The keys that act on the whole block, told to screen readers (aria-keyshortcuts). */
  keyShortcuts?: string;
  placeholder: string;
  search: string;
  /** The id of the option chosen with the arrows in the block's open menu, named as its active descendant. */
  chosenOption?: string;
  className?: string;
  onFocus(): void;
  onInput(text: string): void;
  onBlur(): void;
  /** Follows a wiki link clicked in the shown form (its inner text); true when a note was opened. */
  onFollowLink?(inner: string): boolean;
  onKeyDown(event: KeyboardEvent<HTMLDivElement>, handle: EditableHandle): void;
  register(handle: EditableHandle | null): void;
}

/** Whether the text holds a wiki link anywhere, also inside a format. */
function holdsWikiLink(text: string): boolean {
  const within = (nodes: readonly InlineNode[]): boolean =>
    nodes.some((node) => node.kind === "wikiLink" || (node.kind === "format" && within(node.children)));
  return text.includes("[[") && within(parseInline(text));
}

let plainTextEditing: boolean | null = null;

/** Whether the browser edits plain text only ("plaintext-only"), keeping pasted markup out. */
function editingMode(): "plaintext-only" | "true" {
  if (plainTextEditing === null) {
    try {
      const probe = document.createElement("div");
      probe.contentEditable = "plaintext-only";
      plainTextEditing = probe.contentEditable === "plaintext-only";
    } catch {
      plainTextEditing = false;
    }
  }
  return plainTextEditing ? "plaintext-only" : "true";
}

/** The block's handle: it reads the element and the props through refs, so one serves the block's whole life. */
function editableHandle(
  element: RefObject<HTMLDivElement>,
  editingNow: MutableRefObject<boolean>,
  caretOnEntry: MutableRefObject<number | null>,
  latest: MutableRefObject<EditableBlockProps>,
): EditableHandle {
  return {
    focus(caret = "end") {
      const el = element.current;
      if (!el) return;
      const offset = caret === "start" ? 0 : caret === "end" ? null : caret;
      if (editingNow.current) {
        el.focus();
        const length = readEditableText(el).length;
        setCaret(el, Math.min(offset ?? length, length));
        return;
      }
      caretOnEntry.current = offset;
      el.focus();
    },
    text() {
      const el = element.current;
      return editingNow.current && el ? readEditableText(el) : latest.current.text;
    },
    setText(next) {
      const el = element.current;
      if (!editingNow.current || !el) return;
      writeEditableText(el, next);
      setCaret(el, next.length);
    },
    selectionStart() {
      const el = element.current;
      return editingNow.current && el ? selectionStartOffset(el) : null;
    },
  };
}

// The press put the stored text in the element, which ends the browser's own
// drag selection: while the button stays down, the selection runs from the
// press to the pointer, so a drag selects text in a block that had no focus.
function followDrag(el: HTMLElement, anchor: number, editingNow: MutableRefObject<boolean>): void {
  const onMove = (move: globalThis.MouseEvent) => {
    if ((move.buttons & 1) === 0) return stop();
    const point = editingNow.current ? pointAt(move.clientX, move.clientY) : null;
    const focus = point ? textOffsetOf(el, point.node, point.offset) : null;
    if (focus !== null) selectText(el, anchor, focus);
  };
  const stop = () => {
    window.removeEventListener("mousemove", onMove);
    window.removeEventListener("mouseup", stop);
  };
  window.addEventListener("mousemove", onMove);
  window.addEventListener("mouseup", stop);
}

export function EditableBlock(props: EditableBlockProps) {
  const { blockId, text, placeholder, search, className } = props;
  const [editing, setEditing] = useState(false);
  const element = useRef<HTMLDivElement>(null);
  // The caret's place in the stored text when editing starts; null for the end.
  const caretOnEntry = useRef<number | null>(null);
  const latest = useRef(props);
  latest.current = props;
  const editingNow = useRef(false);
  editingNow.current = editing;
  // The shown form is parsed anew only when this block's text or the search changes.
  // Its wiki links are tab stops where this block follows them.
  const focusableLinks = props.onFollowLink !== undefined;
  const shown = useMemo(
    () => (editing ? null : renderInlineMarkup(text, search, { focusableLinks })),
    [editing, text, search, focusableLinks],
  );
  // Set when Tab leaves the text for its first wiki link, which takes the keys once the shown form is drawn.
  const linkTakesFocus = useRef(false);

  // The element takes the stored text, the caret where editing starts.
  const startEditing = () => {
    const el = element.current;
    if (!el) return;
    const stored = latest.current.text;
    writeEditableText(el, stored);
    setCaret(el, Math.min(caretOnEntry.current ?? stored.length, stored.length));
    caretOnEntry.current = null;
  };
  useLayoutEffect(() => {
    if (editing) startEditing();
    else if (linkTakesFocus.current) {
      linkTakesFocus.current = false;
      element.current?.querySelector<HTMLElement>("[data-wiki-link]")?.focus();
    }
  }, [editing]);

  // One handle per mounted block; it reads the element and the props through refs.
  const handle = useRef<EditableHandle | null>(null);
  if (handle.current === null) handle.current = editableHandle(element, editingNow, caretOnEntry, latest);

  // Registered before the editor's own effects run, so a block it has just made can take the focus.
  useLayoutEffect(() => {
    latest.current.register(handle.current);
    return () => latest.current.register(null);
  }, [blockId]);

  const onMouseDown = (event: MouseEvent<HTMLDivElement>) => {
    if (editing || event.button !== 0) return;
    const chip = event.target instanceof Element ? event.target.closest("[data-wiki-link]") : null;
    const inner = chip?.getAttribute("data-wiki-link");
    if (inner != null && props.onFollowLink?.(inner)) {
      event.preventDefault();
      return;
    }
    // The click lands on the shown form; the caret goes to the same place in the stored text.
    event.preventDefault();
    const el = element.current;
    if (!el) return;
    const point = pointAt(event.clientX, event.clientY);
    const shown = point ? textOffsetOf(el, point.node, point.offset) : null;
    const anchor = shown === null ? text.length : storedOffset(text, shown);
    caretOnEntry.current = anchor;
    el.focus();
    followDrag(el, anchor, editingNow);
  };

  // A wiki link of the shown form that takes the focus is a link, not the text: editing does not start.
  const onFocus = (event: FocusEvent<HTMLDivElement>) => {
    if (event.target !== event.currentTarget) return;
    if (!editingNow.current) {
      editingNow.current = true;
      setEditing(true);
      // Focused again before the render of its blur (its row was moved in
      // the page, which takes the focus away): that render will not come,
      // so the element takes its text now.
      if (editing) startEditing();
    }
    props.onFocus();
  };

  const onBlur = (event: FocusEvent<HTMLDivElement>) => {
    if (event.target !== event.currentTarget) return;
    props.onBlur();
    editingNow.current = false;
    // The element leaves the browser's hands: clear what it holds, then React shows the rendered form.
    element.current?.replaceChildren();
    setEditing(false);
  };

  const onInput = () => {
    const el = element.current;
    if (el && editing) props.onInput(readEditableText(el));
  };

  const onPaste = (event: ClipboardEvent<HTMLDivElement>) => {
    const el = element.current;
    if (!el || !editing) return;
    event.preventDefault();
    typeOverSelection(el, event.clipboardData.getData("text/plain"));
  };

  // Dropped text would change the rendered form behind React's back; the row handles block drops.
  const onDrop = (event: DragEvent<HTMLDivElement>) => {
    if (!editing) event.preventDefault();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.nativeEvent.isComposing) return;
    if (event.target !== event.currentTarget) {
      onLinkKey(event);
      return;
    }
    if (handle.current) props.onKeyDown(event, handle.current);
    if (!event.defaultPrevented) tabToLinks(event);
  };

  // Enter on a wiki link of the shown form follows it, as a click does.
  const onLinkKey = (event: KeyboardEvent<HTMLDivElement>) => {
    const inner = event.target instanceof Element ? event.target.getAttribute("data-wiki-link") : null;
    if (event.key === "Enter" && inner !== null) {
      event.preventDefault();
      props.onFollowLink?.(inner);
    }
  };

  // While the text is edited its wiki links are written out, not links: Tab
  // leaves the text for the shown form, whose first link takes the keys, so
  // the links are the tab stops after the text as they stand in the page.
  const tabToLinks = (event: KeyboardEvent<HTMLDivElement>) => {
    const el = element.current;
    if (event.key !== "Tab" || event.shiftKey || event.altKey || event.ctrlKey || event.metaKey) return;
    if (!el || !editing || !focusableLinks || !holdsWikiLink(readEditableText(el))) return;
    event.preventDefault();
    linkTakesFocus.current = true;
    el.blur();
  };

  return (
    <div
      ref={element}
      data-block-input={blockId}
      role="textbox"
      aria-multiline="true"
      aria-label={props.label}
      dir="auto"
      aria-keyshortcuts={props.keyShortcuts}
      aria-activedescendant={props.chosenOption}
      tabIndex={0}
      contentEditable={editing ? editingMode() : "false"}
      suppressContentEditableWarning
      spellCheck={editing}
      data-placeholder={text === "" ? placeholder || undefined : undefined}
      className={cn(
        "min-h-[1.5em] w-full cursor-text whitespace-pre-wrap break-words outline-none focus-visible:shadow-none focus-visible:outline-none",
        className,
      )}
      onMouseDown={onMouseDown}
      onFocus={onFocus}
      onBlur={onBlur}
      onInput={onInput}
      onPaste={onPaste}
      onDrop={onDrop}
      onKeyDown={onKeyDown}
    >
      {shown}
    </div>
  );
}
