// The note page's title field: one paragraph of large text that wraps onto
// as many lines as the title needs and grows with it, so a long title is
// seen whole. A title holds no line breaks: pasted ones are dropped, as a
// one-line field would drop them, and Enter or ArrowDown at its end moves
// the caret on to the note's first block.
//
// A note opened from another screen or note takes the keys in its title from
// the first frame it is drawn, unless something of the screen already holds
// them: a new note's stored "Untitled" is selected, so what is typed replaces
// it; another title gets the caret at its end.
import { useLayoutEffect, useRef, type MutableRefObject } from "react";
import { NEW_NOTE_TITLE } from "../text/noteTitle";
import { screenFocusIsFree, stillOnFirstScreen } from "../ui/screenFocus";

const LINE_BREAKS = /[\r\n]/g;

export function TitleField({
  noteId,
  value,
  onChange,
  onBlur,
  onLeaveDown,
  fieldRef,
}: {
  noteId: string;
  value: string;
  onChange(title: string): void;
  onBlur(): void;
  /** Enter or ArrowDown at the end of the title: the caret goes on to the body. */
  onLeaveDown(): void;
  /** Set to the field, for the body to give the keys back to. */
  fieldRef?: MutableRefObject<HTMLTextAreaElement | null>;
}) {
  const field = useRef<HTMLTextAreaElement | null>(null);
  const shownNote = useRef<string | null>(null);

  // The field owns its text while it is edited: the page writes it only when
  // another note opens or when it differs while the field is not being edited.
  // A field whose text (or default text) the page rewrote at each key would
  // lose the engine's undo history: Ctrl+Z would undo one letter, or nothing.
  useLayoutEffect(() => {
    const element = field.current;
    if (!element) return;
    const editedHere = shownNote.current === noteId && document.activeElement === element;
    if (element.value !== value && !editedHere) element.value = value;
    shownNote.current = noteId;
  }, [noteId, value]);

  // Before the first frame is painted: a key typed as soon as the field shows lands in it.
  useLayoutEffect(() => {
    const element = field.current;
    if (!element || stillOnFirstScreen(window.location.pathname) || !screenFocusIsFree()) return;
    element.focus({ preventScroll: true });
    if (element.value === NEW_NOTE_TITLE) element.select();
    else element.setSelectionRange(element.value.length, element.value.length);
    // Only when another note opens: a new value of the same note is typing.
  }, [noteId]);

  // The height follows the text, and the width: a narrower column wraps more.
  useLayoutEffect(() => {
    const element = field.current;
    if (!element) return;
    const fit = () => {
      element.style.height = "auto";
      element.style.height = `${element.scrollHeight}px`;
    };
    fit();
    if (typeof ResizeObserver === "undefined") return;
    // Refitted in the next frame, not inside the observer's own callback,
    // and only for a new width: the refit changes the height alone.
    let width = element.clientWidth;
    let frame = 0;
    const observer = new ResizeObserver(() => {
      if (element.clientWidth === width) return;
      width = element.clientWidth;
      cancelAnimationFrame(frame);
      frame = requestAnimationFrame(fit);
    });
    observer.observe(element);
    return () => {
      observer.disconnect();
      cancelAnimationFrame(frame);
    };
  }, [value]);

  return (
    <textarea
      ref={(element) => {
        field.current = element;
        if (fieldRef) fieldRef.current = element;
      }}
      rows={1}
      placeholder={NEW_NOTE_TITLE}
      aria-label="Title"
      dir="auto"
      onChange={(event) => {
        const element = event.target;
        const title = element.value.replace(LINE_BREAKS, "");
        if (title !== element.value) element.value = title;
        onChange(title);
      }}
      onKeyDown={(event) => {
        const element = event.currentTarget;
        const atEnd = element.selectionStart === element.value.length && element.selectionEnd === element.value.length;
        const plain = !event.shiftKey && !event.altKey && !event.ctrlKey && !event.metaKey;
        if (event.key === "Enter") event.preventDefault();
        if ((event.key === "Enter" || event.key === "ArrowDown") && plain && atEnd && !event.nativeEvent.isComposing) {
          event.preventDefault();
          onLeaveDown();
        }
      }}
      onBlur={onBlur}
      className="block w-full resize-none overflow-hidden bg-transparent text-4xl font-bold outline-none placeholder:text-white/30"
    />
  );
}
