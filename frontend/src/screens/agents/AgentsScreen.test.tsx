// @vitest-environment jsdom
import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { Agent, AgentMessage, AgentReply, AgentSession } from "../../backend/records";
import { fakeBridge } from "../../testKit/testBridge";
import { renderAt, resetPage } from "../../testKit/testDom";
import { AgentsScreen } from "./AgentsScreen";

afterEach(resetPage);

const AT = "2026-05-01T10:00:00Z";
const agent = (id: string, name: string): Agent => ({ id, name, instructions: "", created_at: AT, updated_at: AT });
const session = (id: string, agentId: string, title: string): AgentSession => ({
  id,
  agent_id: agentId,
  title,
  created_at: AT,
  updated_at: AT,
});
const message = (id: string, sessionId: string, role: string, content: string): AgentMessage => ({
  id,
  session_id: sessionId,
  role,
  content,
  created_at: AT,
});

/** A promise the test settles when it chooses. */
function later<T>() {
  let settle!: { resolve(value: T): void; reject(reason: unknown): void };
  const promise = new Promise<T>((resolve, reject) => {
    settle = { resolve, reject };
  });
  return { promise, ...settle };
}

function screenWith(send: () => Promise<AgentReply>) {
  const bridge = fakeBridge({
    list_agents: [agent("a1", "Gardener"), agent("a2", "Editor")],
    get_agent_settings: { base_url: "", model: "fake-chat" },
    list_agent_sessions: ({ agentId }: Record<string, unknown>) =>
      agentId === "a1" ? [session("s1", "a1", "Beds")] : [session("s2", "a2", "Drafts")],
    list_agent_memories: [],
    list_agent_messages: ({ sessionId }: Record<string, unknown>) =>
      sessionId === "s1" ? [message("m1", "s1", "user", "Hello")] : [],
    send_agent_message: send,
    extract_agent_memories: [
      { id: "f1", agent_id: "a1", content: "Grows beans", source_session_id: "s1", created_at: AT },
    ],
  }).install();
  renderAt("/agents", <AgentsScreen />);
  return bridge;
}

const composer = () => screen.getByRole("textbox", { name: "Message" }) as HTMLTextAreaElement;
const bubbles = () => screen.queryAllByTestId("agent-message").map((bubble) => bubble.textContent);

async function sendText(text: string) {
  await waitFor(() => expect(bubbles()).toEqual(["Hello"]));
  fireEvent.change(composer(), { target: { value: text } });
  fireEvent.keyDown(composer(), { key: "Enter" });
  await screen.findByText("fake-chat is thinking");
}

describe("AgentsScreen sending", () => {
  it("a failed send gives the text back and shows the model server's message", async () => {
    const reply = later<AgentReply>();
    screenWith(() => reply.promise);
    await sendText("  Which beans?  ");
    expect(composer().value).toBe("");
    reply.reject("Could not reach the model server.");
    expect((await screen.findByRole("alert")).textContent).toBe("Could not reach the model server.");
    await waitFor(() => expect(composer().value).toBe("Which beans?"));
    expect(screen.queryByText("fake-chat is thinking")).toBeNull();
    expect(bubbles()).toEqual(["Hello"]);
  });

  it("a reply that arrives after another agent was chosen is kept out of its lists", async () => {
    const reply = later<AgentReply>();
    const bridge = screenWith(() => reply.promise);
    await sendText("Which beans?");
    fireEvent.click(within(screen.getByRole("list", { name: "Agents" })).getByText("Editor"));
    await waitFor(() => expect(screen.getByTestId("conversation-title").textContent).toBe("Drafts"));
    reply.resolve({
      user_message: message("m2", "s1", "user", "Which beans?"),
      assistant_message: message("m3", "s1", "assistant", "Runner beans."),
      session: session("s1", "a1", "Beans"),
    });
    await waitFor(() => expect(bridge.names()).toContain("extract_agent_memories"));
    await waitFor(() => expect(composer().disabled).toBe(false));
    expect(bubbles()).toEqual([]);
    expect(screen.queryByText("Runner beans.")).toBeNull();
    expect(screen.queryByText("Grows beans")).toBeNull();
    expect(
      within(screen.getByRole("list", { name: "Conversations" }))
        .getAllByRole("listitem")
        .map((row) => row.textContent),
    ).toEqual(["Drafts"]);
  });

  it("a reply still in view is added once, renames its conversation and brings the new facts", async () => {
    const reply = later<AgentReply>();
    screenWith(() => reply.promise);
    await sendText("Which beans?");
    reply.resolve({
      user_message: message("m2", "s1", "user", "Which beans?"),
      assistant_message: message("m3", "s1", "assistant", "Runner beans."),
      session: session("s1", "a1", "Beans"),
    });
    await waitFor(() => expect(bubbles()).toEqual(["Hello", "Which beans?", "AgentRunner beans."]));
    expect(screen.getByTestId("conversation-title").textContent).toBe("Beans");
    expect((await screen.findByText("Grows beans")).closest("li")).not.toBeNull();
  });
});
