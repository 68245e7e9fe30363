// The chooser of the route "/documents/new": a note made from a built-in
// template, or a blank one.
import { FilePlus2, Sparkles } from "lucide-react";
import { cn } from "../text/cn";
import { categoryImages, templateCategories, templatesIn, type NoteTemplate } from "./noteTemplates";
import { TemplateCard } from "./TemplateCard";
import { Button } from "../ui/Button";

export function NewDocumentChooser(props: {
  category: string;
  onCategory(category: string): void;
  onChoose(template: NoteTemplate): void;
  onBlank(): void;
  onBack(): void;
}) {
  const chips = [{ id: "all", name: "All Templates" }, ...templateCategories];
  return (
    <div className="mx-auto flex max-w-6xl flex-col gap-6 p-8">
      <button
        type="button"
        onClick={props.onBack}
        className="w-fit text-sm text-electric-blue transition hover:text-electric-blue/80"
      >
        ← Back to Documents
      </button>
      <div className="flex flex-col items-center gap-3 text-center">
        <span className="flex items-center gap-1.5 rounded-full border border-electric-blue/40 bg-electric-blue/10 px-3 py-1 text-xs text-electric-blue">
          <Sparkles className="h-3.5 w-3.5" aria-hidden />
          Choose a template to get started
        </span>
        <h1 className="text-3xl font-bold">Create a new document</h1>
        <Button look="primary" size="large" onClick={props.onBlank} className="flex items-center gap-2">
          <FilePlus2 className="h-4 w-4" aria-hidden />
          Start Blank
        </Button>
      </div>
      <div role="group" aria-label="Template categories" className="flex flex-wrap justify-center gap-2">
        {chips.map((chip) => (
          <button
            key={chip.id}
            type="button"
            aria-pressed={props.category === chip.id}
            onClick={() => props.onCategory(chip.id)}
            className={cn(
              "flex items-center gap-2 rounded-full border px-3 py-1 text-sm transition",
              props.category === chip.id
                ? "border-electric-blue bg-electric-blue/20 text-foreground shadow-glow-blue"
                : "border-white/10 text-muted-foreground hover:border-white/30 hover:text-foreground",
            )}
          >
            <img src={categoryImages[chip.id]} alt="" className="h-5 w-5 rounded-full" />
            {chip.name}
          </button>
        ))}
      </div>
      <div className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3 xl:grid-cols-4">
        {templatesIn(props.category).map((template) => (
          <TemplateCard key={template.id} template={template} onChoose={props.onChoose} />
        ))}
      </div>
    </div>
  );
}
