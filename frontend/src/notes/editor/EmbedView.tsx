// A block that transcludes another note or one of its sections. The embedded
// blocks are shown as plain text, styled by type.
import { useEffect, useState } from "react";
import { useNavigate } from "react-router-dom";
import { ExternalLink, Loader2, Unlink } from "lucide-react";
import { embedClient } from "../../backend/clients/embedClient";
import type { Block, EmbedResolution } from "../../backend/records";
import { notePath } from "../../text/notePath";

type EmbedState = { target: string; answer: EmbedResolution | null; done: boolean };

function EmbeddedBlock({ block }: { block: Block }) {
  if (block.block_type === "divider") return <hr className="my-2 border-white/15" />;
  if (block.block_type === "table") return <p className="italic text-muted-foreground">Table</p>;
  const text =
    block.content === "" ? "Empty" : block.block_type === "bulletList" ? `• ${block.content}` : block.content;
  const empty = block.content === "";
  switch (block.block_type) {
    case "heading1":
      return (
        <p dir="auto" className="text-xl font-bold">
          {text}
        </p>
      );
    case "heading2":
      return (
        <p dir="auto" className="text-lg font-semibold">
          {text}
        </p>
      );
    case "heading3":
      return (
        <p dir="auto" className="font-semibold">
          {text}
        </p>
      );
    case "quote":
      return (
        <p dir="auto" className="border-l-2 border-white/30 pl-3 italic text-muted-foreground">
          {text}
        </p>
      );
    case "code":
      return <pre className="whitespace-pre-wrap rounded bg-black/40 p-2 font-mono text-sm">{text}</pre>;
    default:
      return (
        <p dir="auto" className={empty ? "text-muted-foreground" : "whitespace-pre-wrap"}>
          {text}
        </p>
      );
  }
}

const embedCalls = embedClient();

export function EmbedView({ target, onRemove }: { target: string; onRemove(): void }) {
  const navigate = useNavigate();
  const [state, setState] = useState<EmbedState>({ target, answer: null, done: false });

  useEffect(() => {
    let current = true;
    setState({ target, answer: null, done: false });
    embedCalls
      .resolve(target)
      .then((answer) => {
        if (current) setState({ target, answer, done: true });
      })
      .catch(() => {
        if (current) setState({ target, answer: null, done: true });
      });
    // An answer for an older target is ignored.
    return () => {
      current = false;
    };
  }, [target]);

  const removeButton = (
    <button
      type="button"
      onClick={onRemove}
      className="flex items-center gap-1 rounded-md px-2 py-1 text-xs text-muted-foreground hover:bg-white/10 hover:text-foreground"
    >
      <Unlink className="h-3.5 w-3.5" aria-hidden />
      Remove this embed
    </button>
  );

  if (!state.done || state.target !== target) {
    return (
      <div className="flex items-center gap-2 rounded-lg border border-white/10 p-3 text-sm text-muted-foreground">
        <Loader2 className="h-4 w-4 animate-spin" aria-hidden />
        {`Embedding ${target}…`}
      </div>
    );
  }

  const answer = state.answer;
  if (!answer || answer.missing) {
    return (
      <div className="flex items-start justify-between gap-3 rounded-lg border border-dashed border-orange/40 bg-orange/[0.05] p-3 text-sm">
        <div>
          <p>{`Nothing to embed for “${target}”.`}</p>
          <p className="text-xs text-muted-foreground">The note may be missing, in the trash, or lack that heading.</p>
        </div>
        {removeButton}
      </div>
    );
  }

  const sourceId = answer.document_id;
  return (
    <div className="overflow-hidden rounded-lg border border-electric-violet/40 bg-electric-violet/[0.05]">
      <div className="flex items-center gap-2 border-b border-electric-violet/30 px-3 py-2 text-sm">
        <span className="min-w-0 flex-1 truncate font-medium">
          {answer.title}
          {answer.heading ? ` › ${answer.heading}` : ""}
        </span>
        <span className="rounded bg-electric-violet/20 px-1.5 py-0.5 text-[10px] uppercase tracking-wide text-[#a79cff]">
          Transcluded
        </span>
        {sourceId ? (
          <button
            type="button"
            onClick={() => navigate(notePath(sourceId))}
            className="flex items-center gap-1 rounded-md px-2 py-1 text-xs text-electric-blue hover:bg-electric-blue/10"
          >
            <ExternalLink className="h-3.5 w-3.5" aria-hidden />
            Open the source note
          </button>
        ) : null}
        {removeButton}
      </div>
      <div className="flex max-h-[20rem] flex-col gap-1 overflow-y-auto p-3 text-sm">
        {answer.blocks.map((block) => (
          <EmbeddedBlock key={block.id} block={block} />
        ))}
      </div>
    </div>
  );
}
