// The blocks that show something other than editable text: video and audio
// players, picture galleries, group headers, attachment cards and
// nested-page cards. Players, pictures and links are built from checked ids
// and addresses only.
import { useState, type ReactNode } from "react";
import {
  ChevronDown,
  ChevronRight,
  ExternalLink,
  FileText,
  Layers,
  MoveRight,
  Paperclip,
  Trash2,
  X,
} from "lucide-react";
import { cn } from "../../text/cn";
import {
  attachmentLink,
  attachmentName,
  audioSourceOf,
  galleryAddresses,
  isWebAddress,
  videoPlayerAddress,
} from "./mediaAddresses";
import { IconButton } from "../../ui/IconButton";

interface TextBlockProps {
  text: string;
  /** Changes the block's text through the editor's save queue. */
  onText(text: string): void;
}

function AddressField(props: { value: string; placeholder: string; onText(text: string): void; children?: ReactNode }) {
  return (
    <div className="flex items-center gap-2 rounded-lg border border-dashed border-white/15 bg-white/[0.03] p-3">
      <input
        type="url"
        value={props.value}
        placeholder={props.placeholder}
        aria-label={props.placeholder}
        onChange={(event) => props.onText(event.target.value)}
        className="min-w-0 flex-1 rounded-md border border-white/10 bg-black/30 px-3 py-1.5 text-sm outline-none focus:border-electric-blue/60"
      />
      {props.children}
    </div>
  );
}

const VIDEO_PERMISSIONS = "accelerometer; autoplay; clipboard-write; encrypted-media; gyroscope; picture-in-picture";

export function VideoBlock({ text, onText }: TextBlockProps) {
  const player = videoPlayerAddress(text);
  if (player) {
    return (
      <div
        className="group/media relative w-full overflow-hidden rounded-lg border border-white/10 bg-black"
        style={{ aspectRatio: "16 / 9" }}
      >
        <iframe
          src={player}
          title="Video embed"
          allow={VIDEO_PERMISSIONS}
          allowFullScreen
          className="h-full w-full border-0"
        />
        <IconButton look="corner" label="Remove video" onClick={() => onText("")}>
          <X className="h-3.5 w-3.5" aria-hidden />
        </IconButton>
      </div>
    );
  }
  return (
    <AddressField value={text} placeholder="Paste YouTube or Vimeo URL..." onText={onText}>
      <button
        type="button"
        onClick={() => {
          if (text.trim() !== "") window.alert("Please enter a valid YouTube or Vimeo URL");
        }}
        className="rounded-md bg-electric-blue/20 px-3 py-1.5 text-sm text-electric-blue hover:bg-electric-blue/30"
      >
        Embed
      </button>
    </AddressField>
  );
}

export function AudioBlock({ text, onText }: TextBlockProps) {
  const source = audioSourceOf(text);
  if (source) {
    return (
      <div className="group/media relative rounded-lg border border-white/10 bg-white/[0.03] p-3 pr-10">
        <audio controls src={source} className="w-full" />
        <IconButton look="corner" label="Remove audio" onClick={() => onText("")}>
          <X className="h-3.5 w-3.5" aria-hidden />
        </IconButton>
      </div>
    );
  }
  return <AddressField value={text} placeholder="Paste audio URL (mp3, wav, ogg, etc.)..." onText={onText} />;
}

function ErrorTile() {
  return (
    <div
      className="flex h-full w-full items-center justify-center"
      style={{ background: "#1a1a2e", minWidth: 100, minHeight: 100 }}
    >
      <span style={{ color: "#666" }}>Error</span>
    </div>
  );
}

function GalleryTile({ address, index }: { address: string; index: number }) {
  const [failed, setFailed] = useState(false);
  const loadable = isWebAddress(address);
  return (
    <div className="aspect-square overflow-hidden rounded-md border border-white/10 bg-black/30">
      {loadable && !failed ? (
        <img
          src={address}
          alt={`Gallery image ${index + 1}`}
          onError={() => setFailed(true)}
          className="h-full w-full object-cover"
        />
      ) : (
        <ErrorTile />
      )}
    </div>
  );
}

/**
 * Whether a block's own field is shown: while its text is blank, and for as
 * long as the field has the focus, so the first typed character (which gives
 * the block something to show) does not take the field away mid-word.
 */
function useFieldWhileTyping(blank: boolean) {
  const [typing, setTyping] = useState(false);
  return {
    shown: blank || typing,
    fieldProps: { onFocus: () => setTyping(true), onBlur: () => setTyping(false) },
  };
}

export function GalleryBlock({ text, onText }: TextBlockProps) {
  const addresses = galleryAddresses(text);
  const { shown, fieldProps } = useFieldWhileTyping(addresses.length === 0);
  const grid =
    addresses.length === 0 ? null : (
      <div className="grid grid-cols-2 gap-2 md:grid-cols-3 lg:grid-cols-4">
        {addresses.map((address, index) => (
          <GalleryTile key={`${index}:${address}`} address={address} index={index} />
        ))}
      </div>
    );
  if (shown) {
    return (
      <div className="flex flex-col gap-2 rounded-lg border border-dashed border-white/15 p-3">
        <textarea
          value={text}
          rows={3}
          placeholder="Add image URLs (one per line)"
          aria-label="Image URLs"
          onChange={(event) => onText(event.target.value)}
          {...fieldProps}
          className="w-full resize-y rounded-md border border-white/10 bg-black/30 px-3 py-1.5 text-sm outline-none focus:border-electric-blue/60"
        />
        {grid}
      </div>
    );
  }
  return (
    <div className="group/media relative">
      {grid}
      <IconButton look="corner" label="Clear gallery" onClick={() => onText("")}>
        <X className="h-3.5 w-3.5" aria-hidden />
      </IconButton>
    </div>
  );
}

export function GroupHeader({
  text,
  expanded,
  onToggle,
  onText,
}: TextBlockProps & { expanded: boolean; onToggle(): void }) {
  return (
    <div className="rounded-lg border border-white/10 bg-white/[0.03]">
      <button
        type="button"
        onClick={onToggle}
        className="group/header flex w-full items-center gap-2 px-3 py-2 text-left"
      >
        {expanded ? <ChevronDown className="h-4 w-4" aria-hidden /> : <ChevronRight className="h-4 w-4" aria-hidden />}
        <Layers className="h-4 w-4 text-electric-violet" aria-hidden />
        <span className="flex-1 font-medium">{text === "" ? "Group" : text}</span>
        <span className="text-xs text-muted-foreground opacity-0 transition group-hover/header:opacity-100">
          Click to {expanded ? "collapse" : "expand"}
        </span>
      </button>
      {expanded ? (
        <div className="flex flex-col gap-2 border-t border-white/10 px-4 py-3 text-sm text-muted-foreground">
          <input
            value={text}
            placeholder="Group title (optional)"
            aria-label="Group title"
            onChange={(event) => onText(event.target.value)}
            className="rounded-md border border-white/10 bg-black/30 px-3 py-1.5 text-sm text-foreground outline-none focus:border-electric-blue/60"
          />
          <p>Blocks grouped together</p>
          <p className="text-xs">Drag blocks here to group them</p>
        </div>
      ) : null}
    </div>
  );
}

export function AttachmentCard({ text, onText }: TextBlockProps) {
  const { shown, fieldProps } = useFieldWhileTyping(text.trim() === "");
  if (shown) {
    return (
      <div className="flex flex-col gap-2 rounded-lg border border-dashed border-white/15 p-4 text-sm text-muted-foreground">
        <span className="flex items-center gap-2">
          <Paperclip className="h-4 w-4" aria-hidden />
          Attach a file URL or path
        </span>
        <input
          value={text}
          placeholder="File URL or path"
          aria-label="File URL or path"
          onChange={(event) => onText(event.target.value)}
          {...fieldProps}
          className="rounded-md border border-white/10 bg-black/30 px-3 py-1.5 text-sm text-foreground outline-none focus:border-electric-blue/60"
        />
      </div>
    );
  }
  const link = attachmentLink(text);
  return (
    <div className="group/media relative flex items-center gap-3 rounded-lg border border-white/10 bg-white/[0.03] p-3 pr-10">
      <FileText className="h-8 w-8 shrink-0 text-electric-blue" aria-hidden />
      <div className="min-w-0 flex-1">
        <p className="truncate font-medium">{attachmentName(text)}</p>
        <p className="truncate text-xs text-muted-foreground">{text}</p>
      </div>
      {link ? (
        <a
          href={link}
          target="_blank"
          rel="noopener noreferrer"
          className="flex items-center gap-1 rounded-md px-2 py-1 text-sm text-electric-blue hover:bg-electric-blue/10"
        >
          <ExternalLink className="h-4 w-4" aria-hidden />
          Open
        </a>
      ) : null}
      <IconButton look="corner" label="Remove attachment" onClick={() => onText("")}>
        <X className="h-3.5 w-3.5" aria-hidden />
      </IconButton>
    </div>
  );
}

export function NestedPageCard(props: { onOpen(): void; onMove(): void; onDelete(): void }) {
  return (
    <div
      role="button"
      tabIndex={0}
      onClick={props.onOpen}
      onKeyDown={(event) => {
        if (event.key === "Enter") props.onOpen();
      }}
      className={cn(
        "group/card relative flex cursor-pointer items-center gap-3 rounded-lg border border-electric-blue/30 bg-electric-blue/[0.06] p-3 transition hover:border-electric-blue/60",
      )}
    >
      <FileText className="h-6 w-6 text-electric-blue" aria-hidden />
      <div className="flex-1">
        <p className="font-medium">Nested Page</p>
        <p className="text-xs text-muted-foreground">Click to open the linked page</p>
      </div>
      <div className="flex gap-1 opacity-0 transition group-hover/card:opacity-100">
        <IconButton
          look="plain"
          label="Move to another document"
          onClick={(event) => {
            event.stopPropagation();
            props.onMove();
          }}
        >
          <MoveRight className="h-4 w-4" aria-hidden />
        </IconButton>
        <IconButton
          label="Delete block"
          onClick={(event) => {
            event.stopPropagation();
            props.onDelete();
          }}
          look="danger"
        >
          <Trash2 className="h-4 w-4" aria-hidden />
        </IconButton>
      </div>
    </div>
  );
}
