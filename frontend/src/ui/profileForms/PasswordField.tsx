import type { ReactNode } from "react";
import { useId } from "react";
import { Eye, EyeOff, KeyRound } from "lucide-react";
import { cn } from "../../text/cn";
import { IconButton } from "../IconButton";

/** The input's height (its padding, line and border), for a control drawn over its end from outside. */
export const PASSWORD_INPUT_HEIGHT = "h-[42px]";

interface PasswordFieldProps {
  label: string;
  value: string;
  onChange: (value: string) => void;
  reveal: boolean;
  autoComplete: string;
  autoFocus?: boolean;
  invalid?: boolean;
  trailing?: ReactNode;
}

export function PasswordField({
  label,
  value,
  onChange,
  reveal,
  autoComplete,
  autoFocus,
  invalid,
  trailing,
}: PasswordFieldProps) {
  const id = useId();
  return (
    <div className="flex flex-col gap-1.5">
      <label htmlFor={id} className="text-sm font-medium text-muted-foreground">
        {label}
      </label>
      <div className="relative">
        <KeyRound
          className="pointer-events-none absolute left-3 top-1/2 h-4 w-4 -translate-y-1/2 text-electric-blue/70"
          aria-hidden
        />
        <input
          id={id}
          type={reveal ? "text" : "password"}
          value={value}
          onChange={(event) => onChange(event.target.value)}
          autoComplete={autoComplete}
          autoFocus={autoFocus}
          spellCheck={false}
          placeholder="••••••••"
          aria-invalid={invalid || undefined}
          className={cn(
            "w-full rounded-md border border-border bg-card/80 py-2.5 pl-10 pr-11 text-sm text-foreground outline-none transition placeholder:text-muted-foreground/40 focus:border-electric-blue/60",
            PASSWORD_INPUT_HEIGHT,
            invalid && "border-destructive/70 focus:border-destructive/70",
          )}
        />
        {trailing ? <div className="absolute right-1.5 top-1/2 -translate-y-1/2">{trailing}</div> : null}
      </div>
      {invalid ? <p className="text-xs text-red-300">The two do not match yet.</p> : null}
    </div>
  );
}

/** The eye button that shows or hides passwords. */
export function RevealToggle({
  reveal,
  onToggle,
  plural,
}: {
  reveal: boolean;
  onToggle: () => void;
  plural?: boolean;
}) {
  const noun = plural ? "passwords" : "password";
  return (
    <IconButton
      label={reveal ? `Hide ${noun}` : `Show ${noun}`}
      title={null}
      onClick={onToggle}
      look="accent"
      className="p-1.5"
    >
      <EyeIcon open={reveal} />
    </IconButton>
  );
}

function EyeIcon({ open }: { open: boolean }) {
  return open ? <EyeOff className="h-4 w-4" aria-hidden /> : <Eye className="h-4 w-4" aria-hidden />;
}
