import { Copy } from "lucide-react";

/** Writes the text to the clipboard and tells how it went through `onNotice`. */
export function CopyButton({
  text,
  label,
  disabled,
  onNotice,
}: {
  text: string;
  label: string;
  disabled?: boolean;
  onNotice(message: string): void;
}) {
  const copy = async () => {
    try {
      await navigator.clipboard.writeText(text);
      onNotice(label);
    } catch {
      onNotice(`${label} could not be copied — select the text instead.`);
    }
  };
  return (
    <button
      type="button"
      disabled={disabled}
      onClick={() => void copy()}
      className="inline-flex items-center gap-1.5 rounded-md border border-white/15 px-3 py-1.5 text-sm hover:bg-white/10 disabled:cursor-not-allowed disabled:opacity-50"
    >
      <Copy className="h-3.5 w-3.5" aria-hidden />
      {label}
    </button>
  );
}
