// The screen behind "/documents/:id": one note with its title, aliases,
// properties and blocks, the links to it (NoteLinks.tsx), its actions (the
// merge picker in MergePicker.tsx) and side panels; with the id "new", the
// template chooser.
import { useParams } from "react-router-dom";
import { NewDocumentChooser } from "./NewDocumentChooser";
import { OpenNote } from "./OpenNote";
import { useNotePage } from "./useNotePage";
import { Button } from "../ui/Button";

export { markdownFileName } from "./useNotePage";

export function NotePage() {
  const { id = "" } = useParams();
  const page = useNotePage(id);
  const { isLoading, note, chooserShown, navigate } = page;

  // The four views, tested in this order.
  if (isLoading && id !== "" && !note) {
    return (
      <div className="flex h-full items-center justify-center">
        <div
          aria-label="Loading"
          className="h-10 w-10 animate-pulse rounded-full bg-gradient-primary shadow-glow-blue"
        />
      </div>
    );
  }
  if (id === "new" && chooserShown) {
    return (
      <NewDocumentChooser
        category={page.category}
        onCategory={page.setCategory}
        onChoose={(template) => void page.createFromTemplate(template)}
        onBlank={() => void page.createFromTemplate(null)}
        onBack={() => page.setChooserShown(false)}
      />
    );
  }
  if (!note) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-3 p-8 text-center">
        <h1 className="text-2xl font-semibold">Select a document</h1>
        <p className="text-muted-foreground">Choose a document from the sidebar or create a new one</p>
        <Button look="primary" size="large" onClick={() => navigate("/documents/new")}>
          Create new document
        </Button>
      </div>
    );
  }

  return <OpenNote page={page} note={note} />;
}
