/*
 * Runs the semantic search, question and reindex commands through CommandTest against a scripted
 * model server and compares whole JSON replies or error texts. A test stores index rows directly
 * or lets a reindex make them, scripts the server's vectors or chat reply, then issues the
 * command. The requests the server recorded show what was sent, in which order, and when nothing
 * was sent at all. The two tests that overlap reindexes start them in the background and slow the
 * server's replies to keep a run open.
 */
#include <gmock/gmock.h>

#include <optional>

#include "json/reader.h"
#include "json/writer.h"
#include "testing/command_test_fixture.h"
#include "semantic/index_store.h"
#include "testing/fake_model_server.h"
#include "testing/note_builders.h"
#include "testing/sql.h"

namespace app {
namespace {

using testing::StartsWith;
using testing_support::CannedReply;
using testing_support::FakeModelServer;
using testing_support::ReceivedRequest;

// Gives the same reply to every request. The reply is captured by value, so the handler does not
// depend on the caller's argument staying alive.
FakeModelServer::Handler answering(CannedReply canned) {
  return [canned](const ReceivedRequest&) { return canned; };
}

// GoogleTest builds a new fixture for each test, so request counts start from zero and no saved
// setting has to be undone by hand.
class SemanticCommands : public CommandTest {
 protected:
  // Members are built before the constructor body runs, so `server` already has its address here
  // although it is declared last.
  SemanticCommands() { point_at(server.base_url(), "llama3"); }

  // Saves the address and model through the command itself, so its trimming applies to what the
  // tests pass. The JSON writer quotes both values, which keeps quotes or backslashes in them from
  // breaking the arguments.
  void point_at(const std::string& base_url, const std::string& model) {
    std::string args = "{\"baseUrl\":";
    json::write_string(args, base_url);
    args += ",\"model\":";
    json::write_string(args, model);
    EXPECT_EQ(call("set_agent_settings", args + "}"), R"({"ok":null})");
  }
  // A live note whose index rows are the given chunks, stored for `model`.
  void indexed(const std::string& id, const std::string& title, semantic::ChunkVectors chunks,
               const std::string& model = "nomic-embed-text") {
    // ASSERT_TRUE returns from this helper alone, not from the test that called it, and it needs a
    // function returning void.
    ASSERT_TRUE(db().insert_document(testing_support::note(id, title)));
    ASSERT_TRUE(semantic::replace_note_chunks(db(), id, model, chunks));
  }
  // Every text gets the same vector, so the ranking depends only on the stored chunks and not on
  // the wording of the query.
  void query_vector(FakeModelServer::Vector v) {
    server.embed_with([v](const std::string&) { return v; });
  }
  // `rest` is pasted in unescaped and must bring its own leading comma: `,"limit":7` after query
  // "q" gives `{"query":"q","limit":7}`.
  static std::string args(std::string_view key, std::string_view value, std::string_view rest = "") {
    std::string out = "{";
    json::write_string(out, key);
    out += ':';
    json::write_string(out, value);
    return out + std::string(rest) + "}";
  }
  // `limit` is the raw JSON tail for `args`, not a number; an empty one leaves the key out, which
  // selects the default.
  std::size_t hits(std::string_view limit) {
    return ok("semantic_search", args("query", "q", limit)).as_array().size();
  }

  FakeModelServer server;
};

TEST_F(SemanticCommands, SettingsAreTrimmedAndFallBackToTheirDefaults) {
  EXPECT_EQ(call("get_semantic_settings"), R"({"ok":{"embedding_model":"nomic-embed-text"}})");
  EXPECT_EQ(call("set_semantic_settings", args("embeddingModel", "  mxbai-embed-large ")), R"({"ok":null})");
  EXPECT_EQ(call("get_semantic_settings"), R"({"ok":{"embedding_model":"mxbai-embed-large"}})");
  // A model of nothing but whitespace is accepted, and the next read answers the default again.
  EXPECT_EQ(call("set_semantic_settings", args("embeddingModel", " \t ")), R"({"ok":null})");
  EXPECT_EQ(call("get_semantic_settings"), R"({"ok":{"embedding_model":"nomic-embed-text"}})");

  point_at("  http://models.test:1/v1 ", " llama3 ");
  EXPECT_EQ(call("get_agent_settings"), R"({"ok":{"base_url":"http://models.test:1/v1","model":"llama3"}})");
  // With no stored rows the address falls back to a local default, while the chat model has none
  // and reads as empty.
  testing_support::run_sql(db(), "DELETE FROM app_settings");
  EXPECT_EQ(call("get_agent_settings"), R"({"ok":{"base_url":"http://localhost:11434/v1","model":""}})");
  EXPECT_THAT(err("set_agent_settings", R"({"baseUrl":"x"})"),
              StartsWith("invalid args `model` for command `set_agent_settings`"));
}

TEST_F(SemanticCommands, StatusAndClearingAnswerForTheConfiguredModel) {
  EXPECT_EQ(call("semantic_index_status"),
            R"({"ok":{"model":"nomic-embed-text","documents":0,"chunks":0,"updated_at":""}})");
  // Two chunks of one note count as two chunks but one document. The row stored for "other-model"
  // must not show in either number.
  indexed("a", "A", {{"x", {1, 0}}, {"y", {0, 1}}});
  indexed("b", "B", {{"x", {1, 0}}}, "other-model");
  const json::Value status = ok("semantic_index_status");
  EXPECT_EQ(status.find("chunks")->as_uint(), 2);
  EXPECT_EQ(status.find("documents")->as_uint(), 1);
  EXPECT_EQ(call("clear_semantic_index"), R"({"ok":null})");
  // Clearing removes the configured model's rows only, so the other model's row is what remains.
  EXPECT_EQ(testing_support::texts(db(), "SELECT model FROM note_embeddings"),
            (std::vector<std::string>{"other-model"}));
  // Renaming the table makes the next statement fail inside SQLite, which shows that the command
  // puts its own prefix before the database's message.
  testing_support::run_sql(db(), "ALTER TABLE note_embeddings RENAME TO gone");
  EXPECT_EQ(err("clear_semantic_index"), "Could not clear the semantic index: no such table: note_embeddings");
}

TEST_F(SemanticCommands, ReindexAnswersItsReport) {
  ASSERT_TRUE(db().insert_document(testing_support::note("n", "Note")));
  testing_support::add_block(db(), "n", "some words");
  EXPECT_EQ(call("reindex_semantic"),
            R"({"ok":{"documents":1,"chunks":1,"unchanged":0,"skipped":0,"removed":0,"failures":[]}})");
  // The report alone would not prove that anything was stored; the status reads the rows back.
  EXPECT_EQ(ok("semantic_index_status").find("chunks")->as_uint(), 1);
}

// The model server answers slowly, so the first reindex still runs when the
// second is started: the second joins it, the notes are embedded once, both
// calls answer the one report and the progress stays readable meanwhile.
TEST_F(SemanticCommands, AReindexStartedWhileOneRunsJoinsIt) {
  for (const char* id : {"a", "b"}) {
    ASSERT_TRUE(db().insert_document(testing_support::note(id, id)));
    testing_support::add_block(db(), id, std::string("words of ") + id);
  }
  server.on_embed([](const ReceivedRequest& request) {
    // One vector for each input text, so the reply matches the request whatever the number of
    // chunks sent together.
    std::vector<FakeModelServer::Vector> vectors(FakeModelServer::inputs_of(request).size(), {1, 2, 3});
    return CannedReply{.body = FakeModelServer::ollama_reply(vectors), .delay = std::chrono::milliseconds(1500)};
  });
  auto first = start("reindex_semantic");
  // Waiting for a request, not for a fixed time, proves that the first run is under way before the
  // second start; the delayed reply then keeps it open.
  ASSERT_TRUE(testing_support::eventually("the first note sent to the model server",
                                          [&] { return !server.requests_to("/api/embed").empty(); }));
  auto second = start("reindex_semantic");
  // Only the beginning is compared, because the counts that follow depend on how far the run has
  // come.
  EXPECT_THAT(call("get_job_progress", R"({"job":"reindex_semantic"})"),
              StartsWith(R"({"ok":{"job":"reindex_semantic","step":"embedding",)"));
  // get() would wait without limit, so the deadline is checked first and a run that hangs fails
  // here.
  ASSERT_EQ(first.wait_for(testing_support::kDeadline), std::future_status::ready);
  ASSERT_EQ(second.wait_for(testing_support::kDeadline), std::future_status::ready);
  const std::string report = R"({"ok":{"documents":2,"chunks":2,"unchanged":0,"skipped":0,"removed":0,"failures":[]}})";
  EXPECT_EQ(first.get().envelope(), report);
  // Equal reports are the proof of joining: a run of its own would have found both notes
  // unchanged, as the last call of this test does.
  EXPECT_EQ(second.get().envelope(), report);
  EXPECT_EQ(server.requests_to("/api/embed").size(), 2u);
  // Progress exists only while the job runs; afterwards the answer is null, not the last step.
  EXPECT_EQ(call("get_job_progress", R"({"job":"reindex_semantic"})"), R"({"ok":null})");
  // Once it has answered, a start is a run of its own.
  EXPECT_EQ(call("reindex_semantic"),
            R"({"ok":{"documents":0,"chunks":0,"unchanged":2,"skipped":0,"removed":0,"failures":[]}})");
}

// The embedding model is changed while a reindex runs, and a reindex is
// started again: it joins nothing, waits for the running one, then embeds
// every note for the new model, whose search then answers from its rows.
TEST_F(SemanticCommands, AReindexForAnotherModelRunsForThatModelAfterTheRunningOne) {
  for (const char* id : {"a", "b"}) {
    ASSERT_TRUE(db().insert_document(testing_support::note(id, id)));
    testing_support::add_block(db(), id, std::string("words of ") + id);
  }
  // Two notes take one request each, so the first run lasts about a second, long enough to change
  // the model and start again.
  server.on_embed([](const ReceivedRequest& request) {
    std::vector<FakeModelServer::Vector> vectors(FakeModelServer::inputs_of(request).size(), {1, 2, 3});
    return CannedReply{.body = FakeModelServer::ollama_reply(vectors), .delay = std::chrono::milliseconds(500)};
  });
  auto first = start("reindex_semantic");
  ASSERT_TRUE(testing_support::eventually("the first note sent to the model server",
                                          [&] { return !server.requests_to("/api/embed").empty(); }));
  // The running reindex read its model when it started, so this change reaches only the next
  // start.
  EXPECT_EQ(call("set_semantic_settings", args("embeddingModel", "mxbai-embed-large")), R"({"ok":null})");
  auto second = start("reindex_semantic");
  ASSERT_EQ(first.wait_for(testing_support::kDeadline), std::future_status::ready);
  ASSERT_EQ(second.wait_for(testing_support::kDeadline), std::future_status::ready);
  const std::string report = R"({"ok":{"documents":2,"chunks":2,"unchanged":0,"skipped":0,"removed":0,"failures":[]}})";
  EXPECT_EQ(first.get().envelope(), report);
  // Nothing counts as unchanged here: rows stored for the first model do not spare a note from
  // being embedded for the second.
  EXPECT_EQ(second.get().envelope(), report);

  // Each run's requests name its model, and the second began after the first ended.
  std::vector<std::string> models;
  for (const ReceivedRequest& request : server.requests_to("/api/embed")) {
    auto body = json::parse(request.body);
    ASSERT_TRUE(body);
    models.push_back(body->find("model")->as_string());
  }
  // Overlapping runs could mix the two names; two of one followed by two of the other shows that
  // they ran in turn.
  EXPECT_EQ(models, (std::vector<std::string>{"nomic-embed-text", "nomic-embed-text", "mxbai-embed-large",
                                              "mxbai-embed-large"}));
  // Rows are kept per model, so the second run adds its own and leaves those of the first in
  // place.
  EXPECT_EQ(testing_support::texts(db(), "SELECT model || ' ' || document_id FROM note_embeddings ORDER BY 1"),
            (std::vector<std::string>{"mxbai-embed-large a", "mxbai-embed-large b", "nomic-embed-text a",
                                      "nomic-embed-text b"}));
  EXPECT_EQ(hits(""), 2u);
}

TEST_F(SemanticCommands, SearchEmbedsTheQueryAndAnswersTheBestNotesWithTheirScores) {
  // Scores are cosines against the query {1, 0}: {3, 4} has length 5 and gives 3/5 = 0.6, {4, 3}
  // gives 0.8. A note appears once, with its best chunk, so Alpha answers "strong chunk", its
  // whitespace collapsed.
  indexed("a", "Alpha", {{"weak", {3, 4}}, {"  strong\n\n chunk ", {4, 3}}});
  indexed("b", "Beta", {{"exact", {1, 0}}});
  indexed("c", "Gamma", {{"far", {0, 1}}});
  // The trashed note keeps its index rows and is still a hit, but under the title "Untitled".
  testing_support::trash(db(), "c");
  query_vector({1, 0});
  EXPECT_EQ(call("semantic_search", args("query", "  the query ", R"(,"limit":null)")),
            R"({"ok":[{"document_id":"b","title":"Beta","snippet":"exact","score":1.0},)"
            R"({"document_id":"a","title":"Alpha","snippet":"strong chunk","score":0.8},)"
            R"({"document_id":"c","title":"Untitled","snippet":"far","score":0.0}]})");
  const auto requests = server.requests_to("/api/embed");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].body, R"({"model":"nomic-embed-text","input":["the query"]})");

  // A blank query answers an empty list without asking the server, so the request count stays at
  // one.
  EXPECT_EQ(call("semantic_search", args("query", " \n ")), R"({"ok":[]})");
  EXPECT_EQ(server.requests().size(), 1u);
  // A negative limit is refused while the arguments are read, unlike zero, which is accepted and
  // raised to one.
  EXPECT_THAT(err("semantic_search", args("query", "q", R"(,"limit":-1)")),
              StartsWith("invalid args `limit` for command `semantic_search`: "));
}

TEST_F(SemanticCommands, SearchLimitsDefaultToTwelveAndStayBetweenOneAndFifty) {
  // Sixty notes exceed the upper limit of fifty. The second component grows with i, so scores fall
  // from about 0.71 for n0 to about 0.02 for n59.
  for (int i = 0; i < 60; ++i) indexed("n" + std::to_string(i), "N", {{"x", {1, static_cast<float>(i + 1)}}});
  query_vector({1, 0});
  EXPECT_EQ(hits(""), 12u);
  EXPECT_EQ(hits(R"(,"limit":0)"), 1u);
  EXPECT_EQ(hits(R"(,"limit":7)"), 7u);
  EXPECT_EQ(hits(R"(,"limit":500)"), 50u);
  // Reindexing a note is seen by the next search.
  ASSERT_TRUE(semantic::replace_note_chunks(db(), "n59", "nomic-embed-text", {{"now first", {1, 0}}}));
  // n59 ranked last and now scores 1.0. If the chunk cache still held the old rows, another note's
  // "x" would come first.
  EXPECT_EQ(ok("semantic_search", args("query", "q", R"(,"limit":1)")).as_array()[0].find("snippet")->as_string(),
            "now first");
}

TEST_F(SemanticCommands, SearchAndQuestionsSayWhyTheyCannotAnswer) {
  const std::string empty_search = "The semantic index is empty. Open Search → Semantic index and build it first.";
  const std::string empty_ask =
      "The semantic index is empty. Open Search → Semantic index and build it, then ask again.";
  EXPECT_EQ(err("semantic_search", args("query", "q")), empty_search);
  EXPECT_EQ(err("ask_notes", args("question", "q")), empty_ask);
  // Rows of a different model do not help: the index counts as empty for the configured one.
  indexed("a", "Alpha", {{"x", {1, 0}}}, "another-model");
  EXPECT_EQ(err("semantic_search", args("query", "q")), empty_search);
  EXPECT_EQ(err("ask_notes", args("question", "q")), empty_ask);
  // A blank question is an error where a blank query is an empty result, and it is reported ahead
  // of the empty index.
  EXPECT_EQ(err("ask_notes", args("question", "  ")), "Ask a question about your notes first.");
  // The index is checked before anything is embedded, so none of these calls reached the server.
  EXPECT_TRUE(server.requests().empty());

  // With a row for the configured model the commands pass the index check and get as far as the
  // server's own failures.
  indexed("b", "Beta", {{"x", {1, 0}}});
  const std::string missing =
      "The embedding model 'nomic-embed-text' is not installed. Run `ollama pull nomic-embed-text` and try again.";
  server.on_embed(answering({.status = 404, .body = R"({"error":"model not found"})"}));
  EXPECT_EQ(err("semantic_search", args("query", "q")), missing);
  EXPECT_EQ(err("ask_notes", args("question", "q")), missing);
  // The reply is well formed and holds one embedding, but that embedding has no numbers.
  server.on_embed(answering({.body = R"({"embeddings":[[]]})"}));
  EXPECT_EQ(err("semantic_search", args("query", "q")), "The embedding server returned no vector for that query.");
  EXPECT_EQ(err("ask_notes", args("question", "q")), "The embedding server returned no vector for that question.");

  // A server that is started and then destroyed yields a well-formed address where nothing
  // listens. The address has to be copied out before reset() ends the server.
  std::optional<testing_support::LoopbackHttpServer> stopped(std::in_place,
                                                             [](const ReceivedRequest&) { return CannedReply{}; });
  const std::string stopped_url = stopped->base_url();
  stopped.reset();
  // The address ends in /v1, yet embedding goes to /api/embed beside it, while the model list
  // stays below it at /v1/models.
  point_at(stopped_url + "/v1", "llama3");
  EXPECT_THAT(err("semantic_search", args("query", "q")),
              StartsWith("Could not reach " + stopped_url + "/api/embed — is Ollama running? ("));
  EXPECT_THAT(err("ask_notes", args("question", "q")),
              StartsWith("Could not reach " + stopped_url + "/api/embed — is Ollama running? ("));
  EXPECT_THAT(err("list_local_models"),
              StartsWith("Could not reach " + stopped_url + "/v1/models — is the server running? ("));

  // The blank texts show the order of the steps: both commands read their settings before they
  // look at the text, and asking reads the server address first.
  testing_support::run_sql(db(), "ALTER TABLE app_settings RENAME TO gone");
  EXPECT_EQ(err("semantic_search", args("query", " ")),
            "Could not read the embedding model: no such table: app_settings");
  EXPECT_EQ(err("ask_notes", args("question", " ")),
            "Could not read the model server address: no such table: app_settings");
  EXPECT_EQ(err("reindex_semantic"), "Could not read the embedding model: no such table: app_settings");
  EXPECT_EQ(err("get_agent_settings"), "Failed to read agent settings: no such table: app_settings");
}

TEST_F(SemanticCommands, AskSendsTheNumberedExcerptsUnderTheRulesAndAnswersWithSources) {
  // The spaces around the title stay in the answered sources but are trimmed in the prompt, which
  // reads "[1] Alpha".
  indexed("a", "  Alpha ", {{"one", {1, 0}}});
  indexed("b", "Beta", {{"two", {3, 4}}});
  query_vector({1, 0});
  server.on_chat(answering({.body = FakeModelServer::chat_reply("  It is so [1].\n")}));
  EXPECT_EQ(call("ask_notes", args("question", " why ")),
            R"({"ok":{"answer":"It is so [1].","sources":[)"
            R"({"document_id":"a","title":"  Alpha ","snippet":"one","score":1.0},)"
            R"({"document_id":"b","title":"Beta","snippet":"two","score":0.6}]}})");
  const auto chats = server.requests_to("/v1/chat/completions");
  ASSERT_EQ(chats.size(), 1u);
  // The whole body is compared, so a change to the rules' wording, the key order or the
  // temperature fails here. The excerpts are numbered by rank, so [1] is the first entry in
  // `sources`.
  EXPECT_EQ(chats[0].body,
            R"({"model":"llama3","messages":[{"role":"system","content":"You answer questions about the user's own )"
            R"(notes. The notes are given to you below, numbered. Follow these rules exactly:\n1. Use only the )"
            R"(numbered notes. Do not use outside knowledge and never guess.\n2. Cite the notes you used with their )"
            R"(number in square brackets, like [2].\n3. If the notes do not contain the answer, reply with exactly: )"
            R"(\"I could not find that in your notes.\"\n4. Answer in at most five sentences of plain prose. No )"
            R"(headings, no preamble."},{"role":"user","content":"Notes:\n[1] Alpha\none\n\n[2] Beta\ntwo\nQuestion: )"
            R"(why"}],"stream":false,"temperature":0.7})");
  EXPECT_EQ(server.requests_to("/api/embed")[0].body, R"({"model":"nomic-embed-text","input":["why"]})");

  EXPECT_EQ(ok("ask_notes", args("question", "why", R"(,"limit":0)")).find("sources")->as_array().size(), 1u);
  // The blank model is trimmed to empty when saved. The two chat requests counted below come from
  // the earlier calls; this one sends none.
  point_at(server.base_url(), " ");
  EXPECT_EQ(err("ask_notes", args("question", "why")), "No model selected. Open the agent settings and pick one.");
  EXPECT_EQ(server.requests_to("/v1/chat/completions").size(), 2u);
}

TEST_F(SemanticCommands, ModelListComesSorted) {
  server.on_models(answering({.body = R"({"data":[{"id":"b"},{"id":"A"},{"id":"a"}]})"}));
  // Sorting is by byte value, so the capital "A" precedes "a". A null address means the saved one,
  // here the same server as in the explicit call.
  EXPECT_EQ(call("list_local_models", R"({"baseUrl":null})"), R"({"ok":["A","a","b"]})");
  EXPECT_EQ(call("list_local_models", args("baseUrl", server.base_url())), R"({"ok":["A","a","b"]})");
  EXPECT_THAT(err("list_local_models", R"({"baseUrl":3})"),
              StartsWith("invalid args `baseUrl` for command `list_local_models`"));
}

}  // namespace
}  // namespace app
