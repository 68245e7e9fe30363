// The template gallery of "/documents" and "/templates": a new note from a
// built-in template, Markdown files imported as notes, and every live note
// exported as a ZIP of Markdown files.
import { Search } from "lucide-react";
import { useState } from "react";
import { useNavigate } from "react-router-dom";
import { categoryImages, galleryCategories, noteTemplates, type NoteTemplate } from "../../notes/noteTemplates";
import { TemplateCard } from "../../notes/TemplateCard";
import { cn } from "../../text/cn";
import { errorText } from "../../backend/errorText";
import { documentClient } from "../../backend/clients/documentClient";
import { shownTemplates } from "./galleryLogic";
import { GalleryHeader } from "./GalleryHeader";
import { useMarkdownFiles } from "./useMarkdownFiles";

const noteCalls = documentClient();

export function TemplateGallery() {
  const navigate = useNavigate();
  const [category, setCategory] = useState("all");
  const [search, setSearch] = useState("");
  const files = useMarkdownFiles();
  const { setStatus } = files;

  const choose = async (template: NoteTemplate) => {
    setStatus(null);
    const known = noteTemplates.some((entry) => entry.id === template.id);
    try {
      const note = await noteCalls.create(known ? template.name : "Untitled", null, template.id);
      if (note?.id) navigate(`/documents/${note.id}`);
      else setStatus("The template was created, but the new note could not be opened.");
    } catch (failure) {
      setStatus(`Could not create the note: ${errorText(failure)}`);
    }
  };

  const cards = shownTemplates(category, search);
  return (
    <div className="h-full overflow-auto">
      <div className="mx-auto flex max-w-6xl flex-col gap-6 p-8">
        <GalleryHeader files={files} />
        <label className="relative mx-auto w-full max-w-xl">
          <Search className="pointer-events-none absolute left-3 top-2.5 h-4 w-4 text-muted-foreground" aria-hidden />
          <input
            aria-label="Search templates"
            value={search}
            onChange={(event) => setSearch(event.target.value)}
            placeholder="Search templates..."
            className="w-full rounded-md border border-white/10 bg-black/40 py-2 pl-9 pr-3 text-sm outline-none focus:border-electric-blue/60"
          />
        </label>
        <div role="group" aria-label="Template categories" className="flex flex-wrap justify-center gap-2">
          {galleryCategories.map((chip) => (
            <button
              key={chip.id}
              type="button"
              aria-pressed={category === chip.id}
              onClick={() => setCategory(chip.id)}
              className={cn(
                "flex items-center gap-2 rounded-full border px-3 py-1 text-sm transition",
                category === chip.id
                  ? "border-electric-blue bg-electric-blue/20 text-foreground shadow-glow-blue"
                  : "border-white/10 text-muted-foreground hover:border-white/30 hover:text-foreground",
              )}
            >
              <img src={categoryImages[chip.id]} alt="" className="h-5 w-5 rounded-full" />
              {chip.label}
            </button>
          ))}
        </div>
        {cards.length === 0 ? (
          <p className="text-center text-muted-foreground">No templates found matching your search.</p>
        ) : null}
        <div className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3 xl:grid-cols-4">
          {cards.map((template) => (
            <TemplateCard key={template.id} template={template} onChoose={(chosen) => void choose(chosen)} />
          ))}
        </div>
      </div>
    </div>
  );
}
