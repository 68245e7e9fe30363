// A stand-in for the local model server on 127.0.0.1, started by the browser
// tests: the model list, chat completions and the embedding endpoint.
// Embeddings count words by topic, so texts about the same thing in other
// words lie close together, answered at once or, when the test asks, each
// after a pause; a chat reply is what the test asked it to say, and while the
// test holds the replies, they wait until it lets them go.
import { createServer } from "node:http";

const TOPICS = [
  ["garden", "gardening", "plants", "soil", "beds", "raised", "flowers", "tomatoes", "renovation"],
  ["pricing", "price", "prices", "charge", "cost", "costs", "plan", "subscription", "euros", "tier"],
  ["meeting", "agenda", "minutes", "team", "standup", "open", "actions"],
];

/** A vector of topic counts plus a small constant, so no vector is zero. */
export function topicVector(text) {
  const words = String(text)
    .toLowerCase()
    .split(/[^a-z]+/);
  return [...TOPICS.map((topic) => words.filter((w) => topic.includes(w)).length), 0.05];
}

export async function startFakeModelServer() {
  const seen = [];
  let reply = "Nothing to say.";
  let held = null;
  let embedPauseMs = 0;
  const server = createServer((request, response) => {
    let body = "";
    request.on("data", (chunk) => {
      body += chunk;
    });
    request.on("end", () => {
      const json = body ? JSON.parse(body) : null;
      seen.push({ method: request.method, path: request.url, body: json });
      const send = (status, value) => {
        response.writeHead(status, { "Content-Type": "application/json" });
        response.end(JSON.stringify(value));
      };
      if (request.method === "GET" && request.url === "/v1/models") return send(200, { data: [{ id: "fake-chat" }] });
      if (request.method === "POST" && request.url === "/api/embed") {
        const inputs = Array.isArray(json?.input) ? json.input : [json?.input];
        const answer = () => send(200, { embeddings: inputs.map(topicVector) });
        if (embedPauseMs > 0) return void setTimeout(answer, embedPauseMs);
        return answer();
      }
      if (request.method === "POST" && request.url === "/v1/chat/completions") {
        const content = typeof reply === "function" ? reply(json?.messages ?? []) : reply;
        const answer = () => send(200, { choices: [{ message: { role: "assistant", content } }] });
        if (held) return void held.push(answer);
        return answer();
      }
      send(404, { error: "not here" });
    });
  });
  await new Promise((ready) => server.listen(0, "127.0.0.1", ready));
  const { port } = server.address();
  return {
    baseUrl: `http://127.0.0.1:${port}/v1`,
    seen,
    /** What the chat model answers from now on: a text, or a function of the chat's messages. */
    say(text) {
      reply = text;
    },
    /** Answers each embedding request only after this many milliseconds (0: at once). */
    pauseEmbeddings(ms) {
      embedPauseMs = ms;
    },
    /** Keeps chat replies back until the returned function lets them all go. */
    hold() {
      held = held ?? [];
      return () => {
        const waiting = held ?? [];
        held = null;
        for (const answer of waiting) answer();
      };
    },
    close: () => new Promise((done) => server.close(done)),
  };
}
