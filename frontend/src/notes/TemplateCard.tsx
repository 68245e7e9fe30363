// A built-in template as a card to choose: its picture, name, description and
// category, as the new-note chooser and the template gallery show it.
import { categoryImages, categoryName, templateImage, type NoteTemplate } from "./noteTemplates";

export function TemplateCard({
  template,
  onChoose,
}: {
  template: NoteTemplate;
  onChoose(template: NoteTemplate): void;
}) {
  return (
    <button
      type="button"
      data-template={template.id}
      onClick={() => onChoose(template)}
      className="glass-card group flex flex-col gap-3 rounded-lg border border-white/10 p-4 text-left transition hover:border-electric-blue/50 hover:shadow-glow-blue"
    >
      <img src={templateImage(template.icon)} alt="" className="h-14 w-14 rounded-lg" />
      <span className="font-semibold">{template.name}</span>
      <span className="line-clamp-2 text-sm text-muted-foreground">{template.description}</span>
      <span className="mt-auto flex items-center gap-1.5 text-xs text-muted-foreground">
        <img src={categoryImages[template.category]} alt="" className="h-4 w-4 rounded-full" />
        {categoryName(template.category)}
      </span>
    </button>
  );
}
