/*
 * Runs whole reindexes against a fresh database and a fake model server, then checks the report,
 * the stored chunk texts and the requests the server received. Most tests run once to fill the
 * index, change the notes through the database or plain SQL, and run again to see what is embedded
 * anew. The fixture supplies notes, a run that must succeed, and the stored chunks of a note.
 */
#include "semantic/reindex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "json/list_writer.h"
#include "model_server/agent_settings.h"
#include "semantic/index_store.h"
#include "testing/failing_writes.h"
#include "testing/fake_model_server.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"
#include "testing/sql.h"

namespace semantic {
namespace {

using testing::ElementsAre;
using testing::StartsWith;
using testing_support::CannedReply;
using testing_support::FakeModelServer;
using testing_support::ReceivedRequest;

class Reindex : public ::testing::Test {
 protected:
  // Both members are constructed before this body runs, so the fake server's address is known and
  // can be saved as the one a run reads.
  Reindex() { EXPECT_TRUE(model_server::save_agent_settings(*database, server.base_url(), "")); }

  // A note with one text block per paragraph; its id.
  std::string note(const std::string& title, const std::vector<std::string>& paragraphs, std::string content = "") {
    // The id comes from the title, so titles must differ within one test.
    db::Document d = testing_support::note("id-" + title, title);
    d.content = std::move(content);
    EXPECT_TRUE(database->insert_document(d));
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
      // Block ids end in the paragraph's index, as in "id-Alpha-2", which lets a test change one
      // paragraph by SQL.
      EXPECT_TRUE(database->insert_block(
          testing_support::block(d.id + "-" + std::to_string(i), d.id, paragraphs[i], static_cast<std::int32_t>(i))));
    }
    return d.id;
  }
  ReindexReport run() {
    auto report = run_reindex_semantic(*database);
    EXPECT_TRUE(report) << report.error();
    // After a failed run the expectation above is already recorded, and the zeroed report lets the
    // test go on.
    return report.value_or(ReindexReport{});
  }
  std::vector<std::string> stored(const std::string& id) {
    // The placeholder text keeps a failed read apart from a note without rows, which gives an
    // empty list.
    return load_note_chunk_texts(*database, id, "nomic-embed-text").value_or(std::vector<std::string>{"unreadable"});
  }
  std::size_t embed_requests() const { return server.requests_to("/api/embed").size(); }

  testing_support::FreshDatabase database;
  FakeModelServer server;
};

TEST_F(Reindex, EmbedsChangedNotesSkipsUnchangedOnesAndDropsRemovedOnes) {
  const std::string alpha = note("Alpha", {"  first  ", "", "second"});
  const std::string beta = note("Beta", {"beta text"});
  // The only block is blank after trimming, so the text must come from the content column.
  const std::string gamma = note("Gamma", {" "}, "from the content column");
  note("Empty", {});
  const ReindexReport first = run();
  EXPECT_EQ(json::record_text(first),
            R"({"documents":3,"chunks":3,"unchanged":0,"skipped":1,"removed":0,"failures":[]})");
  EXPECT_EQ(stored(alpha), (std::vector<std::string>{"first\n\nsecond"}));
  EXPECT_EQ(stored(gamma), (std::vector<std::string>{"from the content column"}));
  const auto requests = server.requests_to("/api/embed");
  ASSERT_EQ(requests.size(), 3u);
  // The inputs carry the title; the store keeps the chunk alone. Newest notes come first.
  EXPECT_THAT(FakeModelServer::inputs_of(requests[0]), ElementsAre("Alpha\n\nfirst\n\nsecond"));
  EXPECT_NE(requests[0].body.find(R"("model":"nomic-embed-text")"), std::string::npos);

  // Unchanged text, a new title and CR LF line ends cost no request.
  testing_support::run_sql(*database, "UPDATE documents SET title = 'Alpha renamed' WHERE id = ?1", {alpha});
  testing_support::run_sql(
      *database, "UPDATE blocks SET content = 'beta text' || char(13) || char(10) WHERE document_id = ?1", {beta});
  EXPECT_EQ(json::record_text(run()),
            R"({"documents":0,"chunks":0,"unchanged":3,"skipped":1,"removed":0,"failures":[]})");
  EXPECT_EQ(embed_requests(), 3u);

  testing_support::trash(*database, beta);
  // The empty paragraph got a block of its own with index 1, so "second" is block 2.
  testing_support::run_sql(*database, "UPDATE blocks SET content = 'changed' WHERE id = ?1", {alpha + "-2"});
  // Alpha is embedded again, Gamma is unchanged, Empty is skipped and Beta's single row is
  // removed.
  EXPECT_EQ(json::record_text(run()),
            R"({"documents":1,"chunks":1,"unchanged":1,"skipped":1,"removed":1,"failures":[]})");
  EXPECT_EQ(stored(alpha), (std::vector<std::string>{"first\n\nchanged"}));
  EXPECT_TRUE(stored(beta).empty());
  const auto last = server.requests_to("/api/embed").back();
  // The new title reaches the server only now that the text has changed too.
  EXPECT_EQ(FakeModelServer::inputs_of(last), (std::vector<std::string>{"Alpha renamed\n\nfirst\n\nchanged"}));
}

TEST_F(Reindex, ProgressCountsTheNotesToEmbedAndTheChunksWrittenAsTheRunGoes) {
  // Indexed by a run of its own, so the observed run finds it unchanged and starts with one
  // request already counted.
  note("Unchanged", {"kept"});
  ASSERT_EQ(run().documents, 1u);
  // The two paragraphs end up in separate chunks, but both fit into one request of up to 8, so
  // this note raises the request count by one.
  note("Two chunks", {std::string(600, 'a'), std::string(600, 'b')});
  note("Empty", {});
  note("One chunk", {"one"});
  std::vector<ReindexProgress> seen;
  // What the server had answered when each count was told.
  std::vector<std::size_t> requests_then;
  auto report = run_reindex_semantic(*database, [&](const ReindexProgress& progress) {
    seen.push_back(progress);
    requests_then.push_back(embed_requests());
  });
  ASSERT_TRUE(report) << report.error();
  const auto as_tuple = [](const ReindexProgress& p) { return std::tuple(p.notes_done, p.notes_to_embed, p.chunks); };
  std::vector<std::tuple<std::uint64_t, std::uint64_t, std::uint64_t>> told;
  for (const auto& progress : seen) told.push_back(as_tuple(progress));
  // The unchanged and the empty note are not to embed; the two others come in either order.
  using Told = std::tuple<std::uint64_t, std::uint64_t, std::uint64_t>;
  // The first call comes before any request of this run, then one follows each note. The middle
  // chunk count is 1 or 2, depending on which note is handled first.
  EXPECT_THAT(told, ElementsAre(Told(0, 2, 0), testing::AnyOf(Told(1, 2, 1), Told(1, 2, 2)), Told(2, 2, 3)));
  // One request is left from the earlier run, and each of the two notes adds one before its
  // progress is told.
  EXPECT_THAT(requests_then, ElementsAre(1u, 2u, 3u));
  EXPECT_EQ(json::record_text(*report),
            R"({"documents":2,"chunks":3,"unchanged":1,"skipped":1,"removed":0,"failures":[]})");
}

TEST_F(Reindex, ANoteOfAHundredChunksStoresEightyInTenRequests) {
  std::vector<std::string> paragraphs;
  // Each paragraph is long enough to become a chunk of its own, and its leading number shows which
  // chunks were kept.
  for (int i = 0; i < 100; ++i) paragraphs.push_back(std::to_string(i) + std::string(890, 'p'));
  const std::string id = note("Long", paragraphs);
  const ReindexReport report = run();
  EXPECT_EQ(report.chunks, 80u);
  EXPECT_EQ(stored(id).size(), 80u);
  const auto requests = server.requests_to("/api/embed");
  // 100 chunks are cut to 80, and 80 in groups of 8 make 10 full requests.
  ASSERT_EQ(requests.size(), 10u);
  for (const auto& request : requests) EXPECT_EQ(FakeModelServer::inputs_of(request).size(), 8u);
  // Numbering starts at 0, so the last chunk kept is 79, which shows that the cut drops the end of
  // the note.
  EXPECT_EQ(FakeModelServer::inputs_of(requests[9]).back(), "Long\n\n79" + std::string(890, 'p'));
}

TEST_F(Reindex, WithTheServerStoppedChangedNotesFailOneByOneAndRemovedRowsStillGo) {
  note("One", {"one"});
  note("Two", {"two"});
  const std::string gone = note("Gone", {"gone"});
  ASSERT_EQ(run().documents, 3u);
  note("Three", {"three"});
  note("Four", {"four"});
  note("Five", {"five"});
  testing_support::trash(*database, gone);
  // A server is started only to obtain a local address and is then destroyed, so that nothing
  // answers there. The address must be copied before the reset.
  std::optional<testing_support::LoopbackHttpServer> stopped(std::in_place,
                                                             [](const ReceivedRequest&) { return CannedReply{}; });
  const std::string stopped_url = stopped->base_url() + "/v1";
  stopped.reset();
  ASSERT_TRUE(model_server::save_agent_settings(*database, stopped_url, ""));
  const ReindexReport report = run();
  // One and Two need no request and stay unchanged even without a server.
  EXPECT_EQ(report.unchanged, 2u);
  EXPECT_EQ(report.skipped, 3u);
  // Removing Gone's row needs only the database, so it happens although every embedding failed.
  EXPECT_EQ(report.removed, 1u);
  ASSERT_EQ(report.failures.size(), 3u);
  for (const std::string& failure : report.failures) {
    EXPECT_THAT(failure, testing::MatchesRegex(
                             "(Three|Four|Five): Could not reach .*/api/embed — is Ollama running\\? \\(.*\\)"));
  }
}

// Whatever the server answers, a note it fails keeps the rows it had: the
// first group of its chunks succeeds, the second meets the bad reply.
TEST_F(Reindex, BadRepliesFailTheirNoteAndWriteNothingOfIt) {
  // Nine paragraphs give nine chunks, so a run sends a group of 8 and then a group of 1.
  std::vector<std::string> paragraphs;
  for (int i = 0; i < 9; ++i) paragraphs.push_back(std::to_string(i) + std::string(890, 'q'));
  const std::string id = note("Nine", {"old text"});
  ASSERT_EQ(run().documents, 1u);
  // The old block is replaced behind the helper's back, and the note keeps its id and its stored
  // "old text".
  testing_support::run_sql(*database, "DELETE FROM blocks WHERE document_id = ?1", {id});
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    ASSERT_TRUE(database->insert_block(
        testing_support::block(id + "-n" + std::to_string(i), id, paragraphs[i], static_cast<std::int32_t>(i))));
  }
  const std::string seven = FakeModelServer::ollama_reply(std::vector<FakeModelServer::Vector>(7, {1, 2}));
  // The replies cover a wrong vector count, a body that is not JSON, a number too large for a
  // float (1e39, where the limit is about 3.4e38), bytes that are not UTF-8 and show as
  // replacement characters, a body cut short, and an error status.
  const struct {
    CannedReply reply;
    std::string failure;
  } cases[] = {
      {{.body = seven}, "Nine: The embedding server returned 7 vectors for 1 inputs."},
      {{.body = "<html>oops</html>"}, "Nine: Unexpected embedding response: <html>oops</html>"},
      {{.body = R"({"embeddings":[[1,1e39]]})"}, R"(Nine: Unexpected embedding response: {"embeddings":[[1,1e39]]})"},
      {{.body = "\xff\xfe"}, "Nine: Unexpected embedding response: \xEF\xBF\xBD\xEF\xBF\xBD"},
      {{.body = R"({"embeddings":[[1,2]]})", .cut_after = 4}, "Nine: Could not read the embedding response: "},
      {{.status = 500, .body = "model not found"},
       "Nine: The embedding model 'nomic-embed-text' is not installed. Run `ollama pull nomic-embed-text` and try "
       "again."},
  };
  for (const auto& c : cases) {
    int calls = 0;
    // The handler refers to this round's counter but holds its own copy of the reply. Each round
    // installs a new handler before running, so no call reaches a counter that has gone.
    server.on_embed([&calls, bad = c.reply](const ReceivedRequest& request) {
      if (++calls == 1) {
        std::vector<FakeModelServer::Vector> vectors(FakeModelServer::inputs_of(request).size(), {1, 2});
        return CannedReply{.body = FakeModelServer::ollama_reply(vectors)};
      }
      return bad;
    });
    const ReindexReport report = run();
    // Two calls mean that the bad reply came for the second group and was not retried.
    EXPECT_EQ(calls, 2) << c.failure;
    EXPECT_EQ(report.documents, 0u);
    EXPECT_EQ(report.skipped, 1u);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_THAT(report.failures[0], StartsWith(c.failure));
    // The rows kept are also what makes the next case work: the note still differs from its stored
    // text and is embedded again.
    EXPECT_EQ(stored(id), (std::vector<std::string>{"old text"}));
  }
}

TEST_F(Reindex, AFailedSaveIsListedAndCountedNowhereElse) {
  note("Saved", {"text"});
  testing_support::fail_writes(*database, "note_embeddings");
  const ReindexReport report = run();
  // The embedding itself succeeded, so the note is not skipped; with its rows unwritten, it adds
  // nothing to documents or chunks either.
  EXPECT_EQ(json::record_text(report), R"({"documents":0,"chunks":0,"unchanged":0,"skipped":0,"removed":0,)"
                                       R"x("failures":["Saved: could not save its vectors (injected failure)"]})x");
}

TEST_F(Reindex, FailuresOfTheFirstReadsEndTheRun) {
  // The settings can still be read at this point, so the run gets as far as listing the notes.
  testing_support::run_sql(*database, "ALTER TABLE documents RENAME TO gone");
  EXPECT_EQ(run_reindex_semantic(*database).error(),
            "Could not read your notes for indexing: no such table: documents");
  // The documents table is still missing, yet the model's message is the one returned, because the
  // model is read first.
  testing_support::run_sql(*database, "ALTER TABLE app_settings RENAME TO gone_settings");
  EXPECT_EQ(run_reindex_semantic(*database).error(), "Could not read the embedding model: no such table: app_settings");
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace semantic
