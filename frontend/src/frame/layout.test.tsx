// @vitest-environment jsdom
import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AppLayout } from "./AppLayout";
import { useDocumentStore } from "../stores/documentStore";
import type { Document, Folder } from "../backend/records";
import { SessionGate } from "../screens/signIn/SessionGate";
import { useSessionStore } from "../stores/sessionStore";
import { pathNow, renderAt, resetPage, setWindowWidth, signedIn } from "../testKit/testDom";
import { fakeBridge } from "../testKit/testBridge";
import { profileOf } from "../testKit/testProfiles";
import { note } from "../testKit/testRecords";

const folder = (id: string, name: string): Folder => ({
  id,
  name,
  parent_id: null,
  icon: null,
  color: null,
  created_at: "",
});

let documents: Document[] = [];
let folders: Folder[] = [];

beforeEach(() => {
  setWindowWidth(1200);
  documents = [];
  folders = [];
});
afterEach(() => {
  resetPage();
  vi.restoreAllMocks();
});

function backEnd(extra: Record<string, unknown> = {}) {
  return fakeBridge({ list_documents: () => documents, list_folders: () => folders, ...extra }).install();
}

const navLabels = () =>
  within(screen.getByRole("navigation", { name: "Features" }))
    .queryAllByRole("button")
    .map((button) => button.textContent?.replace(/\d+$|Ctrl\+K$/, ""));

describe("routes and guards", () => {
  it("'/' becomes '/dashboard' and the sidebar loads notes and folders once", async () => {
    const ipc = backEnd({
      list_tasks: [],
      list_on_this_day: [],
      get_writing_activity: () => new Promise(() => undefined),
    });
    signedIn(profileOf({ features: null }));
    renderAt("/", <AppLayout />);
    expect(await screen.findByRole("heading", { name: "Dashboard" })).toBeTruthy();
    expect(pathNow()).toBe("/dashboard");
    expect(navLabels()).toHaveLength(21);
    // The sidebar's one load of each list, beside the dashboard's own one; two
    // asks of the same list on their way at once are read once for both, so
    // the whole note list is read once.
    const dashboard = ["get_writing_activity", "list_documents", "list_folders", "list_on_this_day", "list_tasks"];
    await waitFor(() => expect([...new Set(ipc.names())].sort()).toEqual(dashboard));
    const sent = (name: string) => ipc.calls.filter((c) => c.name === name);
    expect(sent("list_documents")).toHaveLength(1);
    expect(sent("list_folders").length).toBeLessThanOrEqual(2);
    expect(sent("list_folders").every((c) => JSON.stringify(c.args) === JSON.stringify({ parentId: null }))).toBe(true);
  });

  it("opened at /library, the screen's first rows are asked for before the whole list, which the sidebar shares", async () => {
    // The back-end answers in arrival order: the short list must not wait behind the whole one.
    // The whole list comes later, as a large vault's does: the screen, whose
    // code is loaded when first opened, arrives while it is on its way.
    documents = Array.from({ length: 80 }, (_, i) => note(`n${i}`, { title: `Note ${i}` }));
    let sendWhole = () => {};
    const whole = new Promise<void>((send) => (sendWhole = send));
    const ipc = backEnd({
      list_documents: async (args: { limit?: number }) => {
        if (args.limit === undefined) await whole;
        return documents.slice(0, args.limit ?? documents.length);
      },
    });
    signedIn(profileOf({ features: null }));
    renderAt("/library", <AppLayout />);
    await waitFor(() => expect(screen.getByText("Note 0")).toBeTruthy());
    sendWhole();
    await waitFor(() => expect(screen.getByText("80 shown · 0 selected")).toBeTruthy());
    const lists = ipc.calls.filter((c) => c.name === "list_documents").map((c) => c.args);
    expect(lists).toEqual([{ limit: 50 }, {}]);
  });

  it("a path outside the table shows the sidebar and an empty main area", () => {
    backEnd();
    signedIn(profileOf());
    renderAt("/no-such-screen", <AppLayout />);
    expect(screen.getByRole("navigation", { name: "Features" })).toBeTruthy();
    expect(screen.getByRole("main").textContent).toBe("");
  });

  it("a profile with tasks and daily sees them in catalogue order and the graph stays closed", () => {
    backEnd();
    signedIn(profileOf({ features: ["tasks", "daily"] }));
    renderAt("/graph", <AppLayout />);
    expect(navLabels()).toEqual(["Daily Notes", "Tasks"]);
    expect(screen.getByRole("heading", { name: "Graph View is not available to this profile" })).toBeTruthy();
    expect(screen.getByText(/Only an admin can tick it on for this profile\./)).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Back to the dashboard" }));
    expect(pathNow()).toBe("/dashboard");
    expect(screen.getByRole("heading", { name: "Dashboard is not available to this profile" })).toBeTruthy();
  });

  it("an empty list lists no entries, yet its notes lead to the closed All Documents", async () => {
    documents = [note("a", { is_favorite: true })];
    backEnd();
    signedIn(profileOf({ features: [] }));
    renderAt("/dashboard", <AppLayout />);
    expect(navLabels()).toEqual([]);
    const [favourite, recent] = await screen.findAllByRole("button", { name: "Note a" });
    expect(favourite?.querySelector(".lucide-star")).toBeTruthy();
    expect(recent?.querySelector(".lucide-clock")).toBeTruthy();
    fireEvent.click(favourite!);
    expect(pathNow()).toBe("/documents/a");
    expect(screen.getByRole("heading", { name: "All Documents is not available to this profile" })).toBeTruthy();
  });

  it("a member opening /profiles meets the admin guard and sees no Profiles entry", () => {
    backEnd();
    signedIn(profileOf({ role: "member" }));
    renderAt("/profiles", <AppLayout />);
    expect(screen.getByRole("heading", { name: "Profiles are an admin screen" })).toBeTruthy();
    expect(navLabels()).not.toContain("Profiles");
  });

  it("an administrator has the Profiles entry last, active on /profiles", async () => {
    backEnd({ profile_list: [] });
    signedIn(profileOf({ role: "admin", features: ["tasks"] }));
    renderAt("/profiles", <AppLayout />);
    expect(navLabels()).toEqual(["Tasks", "Profiles"]);
    expect(screen.getByRole("button", { name: "Profiles" }).getAttribute("aria-current")).toBe("page");
    expect(await screen.findByText("Everyone who can open this vault, and what their sidebar shows.")).toBeTruthy();
  });
});

describe("sidebar", () => {
  it("shows the note count, favourites, folders with counts and the five recent notes", async () => {
    documents = [
      note("a", { is_favorite: true, folder_id: "f1", updated_at: "2026-01-02T00:00:00Z" }),
      note("b", { updated_at: "2026-01-06T00:00:00Z" }),
      note("c", { title: "", updated_at: "2026-01-05T00:00:00Z" }),
      note("d", { folder_id: "f1", updated_at: "2026-01-04T00:00:00Z" }),
      note("e", { updated_at: "2026-01-03T00:00:00Z" }),
      note("f", { updated_at: "2026-01-01T00:00:00Z" }),
    ];
    folders = [folder("f1", "Work"), folder("f2", "Empty")];
    backEnd();
    signedIn(profileOf());
    renderAt("/dashboard", <AppLayout />);
    const sidebar = screen.getByRole("complementary", { name: "Sidebar" });
    await within(sidebar).findByText("Work");
    expect(within(screen.getByRole("button", { name: /All Documents/ })).getByText("6")).toBeTruthy();
    expect(within(sidebar).getByText("⭐ Favorites")).toBeTruthy();
    const recent = within(sidebar).getByText("🕐 Recent").parentElement!;
    expect(
      within(recent)
        .getAllByRole("button")
        .map((b) => b.textContent),
    ).toEqual(["Note b", "Untitled", "Note d", "Note e", "Note a"]);
    const work = within(sidebar).getByText("Work").closest("[role=button]") as HTMLElement;
    expect(work.textContent).toContain("2");
    fireEvent.click(work);
    expect(within(sidebar).getAllByText("Note d")).toHaveLength(2);
  });

  it("draws only the favourites in view, each telling its place among all of them, and opens the one clicked", async () => {
    documents = Array.from({ length: 3000 }, (_, i) => note(`n${i}`, { title: `Note ${i}`, is_favorite: i % 2 === 0 }));
    backEnd();
    signedIn(profileOf());
    renderAt("/dashboard", <AppLayout />);
    const favorites = await screen.findByRole("list", { name: "Favorites" });
    const rows = within(favorites).getAllByRole("listitem");
    expect(rows.length).toBeGreaterThan(0);
    expect(rows.length).toBeLessThan(50);
    expect(rows.map((row) => [row.getAttribute("aria-posinset"), row.getAttribute("aria-setsize")])[0]).toEqual([
      "1",
      "1500",
    ]);
    fireEvent.click(within(rows[1]!).getByRole("button", { name: "Note 2" }));
    await waitFor(() => expect(pathNow()).toBe("/documents/n2"));
  });

  it("a folder goes only when the back-end agreed; the delete button does not expand the row", async () => {
    folders = [folder("f1", "Full"), folder("f2", "Empty")];
    documents = [note("a", { folder_id: "f1" })];
    vi.spyOn(console, "error").mockImplementation(() => {});
    const confirm = vi.spyOn(window, "confirm").mockReturnValue(true);
    backEnd({
      delete_folder: (args: Record<string, unknown>) => {
        if (args.id === "f1") throw "Failed to delete folder: FOREIGN KEY constraint failed";
        return null;
      },
    });
    signedIn(profileOf());
    renderAt("/dashboard", <AppLayout />);
    const row = (name: string) => screen.getByText(name).closest("[data-sidebar-row]") as HTMLElement;
    await screen.findByText("Full");
    // The notes loaded too (the list's one note, in the recent list).
    await screen.findByText("Note a");
    fireEvent.click(within(row("Full")).getByRole("button", { name: "Delete folder" }));
    expect(confirm).toHaveBeenCalledWith("Delete this folder and all its contents?");
    fireEvent.click(within(row("Empty")).getByRole("button", { name: "Delete folder" }));
    await waitFor(() => expect(screen.queryByText("Empty")).toBeNull());
    expect(screen.getByText("Full")).toBeTruthy();
    // Still collapsed: the note shows only in the recent list.
    expect(screen.getAllByText("Note a")).toHaveLength(1);
  });

  it("a refused folder deletion shows the back-end's message in the sidebar until the next folder change", async () => {
    folders = [folder("f1", "Full"), folder("f2", "Empty")];
    documents = [note("a", { folder_id: "f1" })];
    vi.spyOn(console, "error").mockImplementation(() => {});
    vi.spyOn(window, "confirm").mockReturnValue(true);
    backEnd({
      delete_folder: (args: Record<string, unknown>) => {
        if (args.id === "f1") throw "Failed to delete folder: FOREIGN KEY constraint failed";
        return null;
      },
    });
    signedIn(profileOf());
    renderAt("/dashboard", <AppLayout />);
    const sidebar = within(screen.getByRole("complementary", { name: "Sidebar" }));
    const row = (name: string) => sidebar.getByText(name).closest("[data-sidebar-row]") as HTMLElement;
    await sidebar.findByText("Full");
    fireEvent.click(within(row("Full")).getByRole("button", { name: "Delete folder" }));
    expect((await sidebar.findByRole("alert")).textContent).toBe(
      "Failed to delete folder: FOREIGN KEY constraint failed",
    );
    fireEvent.click(within(row("Empty")).getByRole("button", { name: "Delete folder" }));
    await waitFor(() => expect(sidebar.queryByText("Empty")).toBeNull());
    expect(sidebar.queryByRole("alert")).toBeNull();
  });

  it("creates a folder from the trimmed name; a blank name does nothing", async () => {
    const ipc = backEnd({ create_folder: (args: Record<string, unknown>) => folder("n", String(args.name)) });
    signedIn(profileOf());
    renderAt("/dashboard", <AppLayout />);
    fireEvent.click(screen.getByRole("button", { name: "New folder" }));
    const field = screen.getByPlaceholderText("Folder name...");
    expect(document.activeElement).toBe(field);
    fireEvent.change(field, { target: { value: "   " } });
    fireEvent.keyDown(field, { key: "Enter" });
    fireEvent.change(field, { target: { value: "  Ideas " } });
    fireEvent.keyDown(field, { key: "Enter" });
    expect(await screen.findByText("Ideas")).toBeTruthy();
    expect(ipc.calls.filter((c) => c.name === "create_folder").map((c) => c.args)).toEqual([
      { name: "Ideas", icon: null, color: null },
    ]);
    expect(screen.queryByPlaceholderText("Folder name...")).toBeNull();
  });

  it("lock signs out and reloads the session facts", async () => {
    const ipc = backEnd({
      profile_logout: null,
      profiles_bootstrap: { first_run: false, profile_count: 1 },
      profile_session: null,
    });
    signedIn(profileOf({ display_name: "Sam Jones" }));
    renderAt("/dashboard", <AppLayout />);
    expect(screen.getByText("SJ")).toBeTruthy();
    expect(screen.getByText("Member")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Lock the vault" }));
    await waitFor(() => expect(useSessionStore.getState().profile).toBeNull());
    expect(ipc.names()).toContain("profile_logout");
    expect(ipc.names()).toContain("profiles_bootstrap");
  });
});

describe("signing out", () => {
  it("leaves the address at home, so the next profile starts on its own first screen", async () => {
    const admin = profileOf({ id: 1, username: "admin", role: "admin", features: ["dashboard"] });
    const member = profileOf({ id: 2, username: "sam", role: "member", features: ["dashboard", "documents"] });
    let session: typeof admin | null = admin;
    backEnd({
      profiles_bootstrap: { first_run: false, profile_count: 2 },
      profile_session: () => session,
      profile_list: () => [admin, member],
      profile_logout: () => (session = null),
      profile_login: () => (session = member),
    });
    signedIn(admin);
    renderAt(
      "/profiles",
      <SessionGate>
        <AppLayout />
      </SessionGate>,
    );
    await screen.findByRole("heading", { name: "Profiles" });
    fireEvent.click(screen.getByRole("button", { name: "Lock the vault" }));
    await screen.findByRole("heading", { name: "Who is using this vault?" });
    await waitFor(() => expect(pathNow()).toBe("/"));
    await act(async () => {
      await useSessionStore.getState().signIn("sam", "Sam-Writes-Daily-88");
    });
    expect(await screen.findByRole("heading", { name: "Dashboard" })).toBeTruthy();
    expect(pathNow()).toBe("/dashboard");
    expect(screen.queryByRole("heading", { name: "Profiles are an admin screen" })).toBeNull();
  });
});

describe("window width and shortcuts", () => {
  it("on a narrow window the sidebar starts closed; a note opened from it closes it again", async () => {
    setWindowWidth(700);
    documents = [note("a")];
    backEnd();
    signedIn(profileOf());
    renderAt("/dashboard", <AppLayout />);
    expect(screen.queryByRole("complementary", { name: "Sidebar" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Open menu" }));
    await act(async () => {
      await useDocumentStore.getState().loadDocuments();
    });
    fireEvent.click(screen.getByRole("button", { name: "Note a" }));
    expect(pathNow()).toBe("/documents/a");
    expect(screen.queryByRole("complementary", { name: "Sidebar" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Open menu" }));
    fireEvent.click(screen.getByRole("dialog", { name: "Sidebar" }).parentElement!);
    expect(screen.queryByRole("complementary", { name: "Sidebar" })).toBeNull();
  });

  it("on a wide window only Ctrl+\\ hides and brings back the sidebar", async () => {
    documents = [note("a")];
    backEnd();
    signedIn(profileOf());
    renderAt("/dashboard", <AppLayout />);
    fireEvent.click(await screen.findByRole("button", { name: "Note a" }));
    expect(screen.getByRole("complementary", { name: "Sidebar" })).toBeTruthy();
    fireEvent.keyDown(window, { key: "\\", ctrlKey: true });
    expect(screen.queryByRole("complementary", { name: "Sidebar" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Open menu" })).toBeNull();
    fireEvent.keyDown(window, { key: "\\", metaKey: true });
    expect(screen.getByRole("complementary", { name: "Sidebar" })).toBeTruthy();
  });

  it("Ctrl+K opens the palette, Ctrl+Shift+K does not, Escape closes it; Ctrl+Shift+N opens capture", () => {
    backEnd();
    signedIn(profileOf());
    renderAt("/dashboard", <AppLayout />);
    fireEvent.keyDown(window, { key: "K", ctrlKey: true, shiftKey: true });
    expect(screen.queryByRole("dialog", { name: "Command palette" })).toBeNull();
    fireEvent.keyDown(window, { key: "k", ctrlKey: true });
    expect(screen.getByRole("dialog", { name: "Command palette" })).toBeTruthy();
    fireEvent.keyDown(window, { key: "Escape" });
    expect(screen.queryByRole("dialog", { name: "Command palette" })).toBeNull();
    fireEvent.keyDown(window, { key: "N", ctrlKey: true, shiftKey: true });
    expect(screen.getByRole("dialog", { name: "Quick capture" })).toBeTruthy();
    fireEvent.keyDown(window, { key: "Escape" });
    expect(screen.queryByRole("dialog", { name: "Quick capture" })).toBeNull();
  });
});
