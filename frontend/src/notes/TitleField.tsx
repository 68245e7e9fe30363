// The note page's title field: one paragraph of large text that wraps onto
// as many lines as the title needs and grows with it, so a long title is
// seen whole. A title holds no line breaks: Enter adds none, and pasted
// ones are dropped, as a one-line field would drop them.
import { useLayoutEffect, useRef } from "react";

const LINE_BREAKS = /[\r\n]/g;

export function TitleField({ value, onChange, onBlur }: { value: string; onChange(title: string): void; onBlur(): void }) {
  const field = useRef<HTMLTextAreaElement>(null);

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
      placeholder="Untitled"
      aria-label="Title"
      onChange={(event) => onChange(event.target.value.replace(LINE_BREAKS, ""))}
      onKeyDown={(event) => {
        if (event.key === "Enter") event.preventDefault();
      }}
      onBlur={onBlur}
      className="block w-full resize-none overflow-hidden bg-transparent text-4xl font-bold outline-none placeholder:text-white/30"
    />
  );
}
