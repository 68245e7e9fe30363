// The note page's title field: one paragraph of large text that wraps onto
// as many lines as the title needs and grows with it, so a long title is
// seen whole. A title holds no line breaks: Enter adds none, and pasted
// ones are dropped, as a one-line field would drop them.
//
// A note opened from another screen or note takes the keys in its title,
// unless something of the screen already holds them: a new note's stored
// "Untitled" is selected, so what is typed replaces it; another title gets
// the caret at its end.
import { useEffect, useLayoutEffect, useRef } from "react";
import { NEW_NOTE_TITLE } from "../text/noteTitle";
import { screenFocusIsFree, stillOnFirstScreen } from "../ui/screenFocus";

const LINE_BREAKS = /[\r\n]/g;

export function TitleField({
  noteId,
  value,
  onChange,
  onBlur,
}: {
  noteId: string;
  value: string;
  onChange(title: string): void;
  onBlur(): void;
}) {
  const field = useRef<HTMLTextAreaElement>(null);

  useEffect(() => {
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
      ref={field}
      rows={1}
      value={value}
      placeholder={NEW_NOTE_TITLE}
      aria-label="Title"
      dir="auto"
      onChange={(event) => onChange(event.target.value.replace(LINE_BREAKS, ""))}
      onKeyDown={(event) => {
        if (event.key === "Enter") event.preventDefault();
      }}
      onBlur={onBlur}
      className="block w-full resize-none overflow-hidden bg-transparent text-4xl font-bold outline-none placeholder:text-white/30"
    />
  );
}
