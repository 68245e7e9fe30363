/*
 * Runs the model client and the settings store against a fake HTTP server and a fresh database,
 * pinning request bytes, address rules, decoded values and error texts. A typical test installs a
 * canned reply for one endpoint, calls the client, then compares the answer or the requests the
 * server recorded. The fixture server's base address ends in "/v1", so chat requests arrive under
 * "/v1/chat/completions" and embeddings under "/api/embed". The time limits come from an
 * environment variable shared by the whole process, so tests that depend on them set or clear it
 * themselves.
 */
#include "model_server/model_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "model_server/agent_settings.h"
#include "testing/fake_model_server.h"
#include "testing/fresh_database.h"
#include "testing/sql.h"

namespace model_server {
namespace {

using testing::HasSubstr;
using testing::StartsWith;
using testing_support::CannedReply;
using testing_support::FakeModelServer;
using testing_support::ReceivedRequest;

CannedReply reply(int status, std::string body) { return CannedReply{.status = status, .body = std::move(body)}; }

// The handler owns a copy of the reply, so it outlives the argument and can answer repeated
// requests alike, as the model list test needs.
FakeModelServer::Handler answering(CannedReply canned) {
  return [canned](const ReceivedRequest&) { return canned; };
}

// The base address of a server that stood on a port and is gone.
std::string gone_base_url() {
  // The optional lets reset() end the server while the function goes on; the address has to be
  // read before that.
  std::optional<testing_support::LoopbackHttpServer> server(std::in_place, answering({}));
  // The "/v1" is added by hand so that the result has the shape of a normal base address; a caller
  // can cut those three characters to get the embedding root.
  const std::string base = server->base_url() + "/v1";
  server.reset();
  return base;
}

// Shortens the model server's time limits for one test.
struct ShortTimeLimits {
  // The final 1 overwrites a value already set. request_limits() reads the variable on each call,
  // so the short limits apply from here on, also to a server built earlier.
  ShortTimeLimits() { setenv("OSTRAVELLIUM_TEST_MODEL_SERVER_TIME_LIMIT_MS", "300", 1); }
  // Runs even when a failed ASSERT leaves the test early, so the short limits do not leak into the
  // next test.
  ~ShortTimeLimits() { unsetenv("OSTRAVELLIUM_TEST_MODEL_SERVER_TIME_LIMIT_MS"); }
};

// Longer than the 300 characters that error messages quote, so the expected texts show exactly
// where the cut falls.
const std::string kLong(1000, 'x');

// googletest builds a new fixture for each test, so handlers and recorded requests start fresh.
// That is what lets a test assert that server.requests() is empty.
class ModelClient : public ::testing::Test {
 protected:
  AgentSettings settings(std::string model = "llama3") { return {server.base_url(), std::move(model)}; }
  ov::Outcome<std::string> chat() {
    return request_chat_completion(settings(), {{"system", "Be brief."}, {"user", "Say \"hi\"\n"}});
  }
  ov::Outcome<std::vector<Vector>> embed(std::vector<std::string> inputs = {"one"}, std::string model = "nomic") {
    return request_embeddings(server.base_url(), model, inputs);
  }
  FakeModelServer server;
};

TEST(ModelServerAddresses, JoinAndEmbedEndpointFollowTheBaseAddress) {
  // The slashes stand before trailing spaces, so this holds only if trimming happens before the
  // slashes are removed.
  EXPECT_EQ(join_api_url("  http://h:11434/v1//  ", "models"), "http://h:11434/v1/models");
  EXPECT_EQ(join_api_url("http://h:11434/v1", "chat/completions"), "http://h:11434/v1/chat/completions");
  // These pin that "/v1" is removed once, in exact case and after slashes and spaces are gone. An
  // address without it simply gets "/api/embed" appended.
  const std::pair<std::string_view, std::string_view> embed_cases[] = {
      {"http://h:11434/v1", "http://h:11434/api/embed"},
      {"http://h:11434/v1/", "http://h:11434/api/embed"},
      {" http://h:11434/v1/// ", "http://h:11434/api/embed"},
      {"http://h/x", "http://h/x/api/embed"},
      {"http://h/V1", "http://h/V1/api/embed"},
      {"http://h/v1/v1", "http://h/v1/api/embed"},
      {"http://h:11434", "http://h:11434/api/embed"},
  };
  for (const auto& [base, endpoint] : embed_cases) EXPECT_EQ(embed_endpoint_url(base), endpoint) << base;
}

TEST(ModelServerLimits, ShipWithTheirFullTimesAndOnlyTestsShortenThem) {
  // Clears a value inherited from the environment, which would make the checks of the full limits
  // fail.
  unsetenv("OSTRAVELLIUM_TEST_MODEL_SERVER_TIME_LIMIT_MS");
  EXPECT_EQ(request_limits().chat, std::chrono::seconds(600));
  EXPECT_EQ(request_limits().embeddings, std::chrono::seconds(120));
  ShortTimeLimits short_limits;
  EXPECT_EQ(request_limits().chat, std::chrono::milliseconds(300));
  EXPECT_EQ(request_limits().embeddings, std::chrono::milliseconds(300));
}

TEST_F(ModelClient, SendsTheChatAndEmbeddingBodiesByteForByte) {
  server.on_chat(answering(reply(200, FakeModelServer::chat_reply("  Hello there.\n"))));
  // The extra slash, the spaces around the model and the blanks around the reply must all vanish:
  // the path stays "/v1/chat/completions" and the answer is exactly "Hello there."
  EXPECT_EQ(request_chat_completion({server.base_url() + "/", "  llama3 "},
                                    {{"system", "Be brief."}, {"user", "Say \"hi\"\n"}}),
            "Hello there.");
  const auto chats = server.requests_to("/v1/chat/completions");
  ASSERT_EQ(chats.size(), 1u);
  EXPECT_EQ(chats[0].method, "POST");
  EXPECT_EQ(chats[0].headers.at("content-type"), "application/json");
  EXPECT_FALSE(chats[0].headers.contains("authorization"));
  // Comparing the whole body also pins field order and escaping. The client sets only model and
  // messages, so "stream" and "temperature" come from the defaults of ChatRequest.
  EXPECT_EQ(chats[0].body, R"({"model":"llama3","messages":[{"role":"system","content":"Be brief."},)"
                           R"({"role":"user","content":"Say \"hi\"\n"}],"stream":false,"temperature":0.7})");

  // The second number is the input's length in bytes, which shows whether vectors come back in
  // input order: "é one" gives 6, because é takes two bytes in UTF-8, and "two" gives 3.
  server.embed_with([](const std::string& input) { return Vector{0.5f, static_cast<float>(input.size())}; });
  const auto vectors = request_embeddings(server.base_url(), " nomic ", {"é one", "two"});
  ASSERT_TRUE(vectors) << vectors.error();
  EXPECT_EQ(*vectors, (std::vector<Vector>{{0.5f, 6.0f}, {0.5f, 3.0f}}));
  const auto embeds = server.requests_to("/api/embed");
  ASSERT_EQ(embeds.size(), 1u);
  EXPECT_EQ(embeds[0].headers.at("content-type"), "application/json");
  EXPECT_EQ(embeds[0].body, R"({"model":"nomic","input":["é one","two"]})");
}

TEST_F(ModelClient, ChatFailuresGiveTheirMessages) {
  struct Case {
    CannedReply canned;
    std::string message;
  };
  // truncate_chars counts the ellipsis within its 300, so 1000 x's become 299 and "…". Status 599
  // has no standard phrase and stands alone. Decoder positions are part of the text: the opening
  // up to the message object takes 23 characters and the object without a role 16, so the missing
  // field is reported at its closing brace, column 39.
  const Case cases[] = {
      {reply(500, "  " + kLong + "  "),
       "The model server returned 500 Internal Server Error: " + std::string(299, 'x') + "…"},
      {reply(404, "gone"), "The model server returned 404 Not Found: gone"},
      {reply(599, "odd"), "The model server returned 599: odd"},
      {reply(200, R"({"choices":[]})"), "The model returned an empty reply."},
      {reply(200, R"({"choices":[{"message":{"role":"assistant","content":"  "}},)"
                  R"({"message":{"role":"assistant","content":"text"}}]})"),
       "The model returned an empty reply."},
      {reply(200, R"({"choices":[{"message":{"content":"hi"}}]})"),
       "Unexpected response from the model server: missing field `role` at line 1 column 39"},
      {reply(200, R"({"choices":[{"message":{"role":"assistant","content":null}}]})"),
       "Unexpected response from the model server: invalid type: null, expected a string at line 1 column 57"},
      {reply(200, "<html><body>Bad gateway</body></html>"),
       "Unexpected response from the model server: expected value at line 1 column 1"},
      {reply(200, R"({"choices":[)"),
       "Unexpected response from the model server: EOF while parsing a list at line 1 column 12"},
      {reply(502, "bad \xff\xfe bytes"),
       "The model server returned 502 Bad Gateway: bad \xEF\xBF\xBD\xEF\xBF\xBD bytes"},
  };
  for (const Case& c : cases) {
    server.on_chat(answering(c.canned));
    const auto answer = chat();
    // Shows the start of the body to identify the failing case without printing all of a long one.
    ASSERT_FALSE(answer) << c.canned.body.substr(0, 80);
    EXPECT_EQ(answer.error(), c.message);
  }
}

TEST_F(ModelClient, ChatWithoutModelSendsNothing) {
  // A model of spaces is trimmed to nothing and refused before an address is built, hence no
  // recorded request.
  EXPECT_EQ(request_chat_completion(settings("  "), {{"user", "x"}}),
            std::unexpected("No model selected. Open the agent settings and pick one."));
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(ModelClient, UnreachableSlowAndCutServersGiveTheirMessages) {
  const std::string gone = gone_base_url();
  const auto unreachable = request_chat_completion({gone, "llama3"}, {{"user", "x"}});
  EXPECT_THAT(unreachable.error(),
              StartsWith("Could not reach " + gone + "/chat/completions — is your local model server running? ("));
  // Dropping the last three characters takes off the "/v1" that embed_endpoint_url removes as
  // well.
  EXPECT_THAT(request_embeddings(gone, "nomic", {"x"}).error(),
              StartsWith("Could not reach " + gone.substr(0, gone.size() - 3) + "/api/embed — is Ollama running? ("));
  // An empty base address leaves just "/chat/completions", which is reported as an unreachable
  // server and not as a setup failure.
  EXPECT_THAT(request_chat_completion({"", "llama3"}, {{"user", "x"}}).error(),
              StartsWith("Could not reach /chat/completions — is your local model server running? ("));

  // From here a request gives up after 300 ms. The chat message still says 10 minutes, since that
  // number is fixed in its text.
  ShortTimeLimits short_limits;
  server.on_chat(answering({.never_answer = true}));
  EXPECT_THAT(
      chat().error(),
      StartsWith("The local model 'llama3' took longer than 10 minutes to answer. Large models can take several "
                 "minutes to load the first time — ask again once it has loaded, or choose a smaller model in "
                 "Settings. ("));
  // An embedding request that gets no answer in time fails in the Send stage, so it reads as
  // unreachable.
  server.on_embed(answering({.never_answer = true}));
  EXPECT_THAT(embed().error(),
              StartsWith("Could not reach " + embed_endpoint_url(server.base_url()) + " — is Ollama running? ("));

  // The connection ends five bytes into the body. Chat uses one message for failed sends and
  // broken reads, while embeddings report the broken read separately.
  server.on_chat(answering({.body = FakeModelServer::chat_reply("cut"), .cut_after = 5}));
  EXPECT_THAT(chat().error(), StartsWith("Could not reach " + server.base_url() + "/chat/completions — is your local"));
  server.on_embed(answering({.body = R"({"embeddings":[[1,2,3]]})", .cut_after = 5}));
  EXPECT_THAT(embed().error(), StartsWith("Could not read the embedding response: "));
}

TEST_F(ModelClient, AReplyCutInsideItsHeadIsAFailedExchangeOfEveryEndpoint) {
  // The raw reply stops inside a header line, before the blank line that ends the head. This
  // counts as a failed send, so embeddings and the model list say "Could not reach" here, not
  // "Could not read".
  const CannedReply cut{.raw = "HTTP/1.1 200 OK\r\nContent-Ty"};
  server.on_chat(answering(cut));
  server.on_embed(answering(cut));
  server.on_models(answering(cut));
  EXPECT_THAT(chat().error(), StartsWith("Could not reach " + server.base_url() +
                                         "/chat/completions — is your local model server running? ("));
  EXPECT_THAT(embed().error(),
              StartsWith("Could not reach " + embed_endpoint_url(server.base_url()) + " — is Ollama running? ("));
  EXPECT_THAT(request_model_list(server.base_url()).error(),
              StartsWith("Could not reach " + server.base_url() + "/models — is the server running? ("));
}

TEST_F(ModelClient, EmbeddingFailuresGiveTheirMessages) {
  // At 513 characters this is past the 200 quoted for an undecodable embedding reply.
  const std::string html = "<html>" + std::string(500, 'h') + "</html>";
  struct Case {
    CannedReply canned;
    std::vector<std::string> inputs;
    std::string message;
  };
  const std::string not_installed =
      "The embedding model 'nomic' is not installed. Run `ollama pull nomic` and try again.";
  // The "not found" match is case-sensitive, so "Model Not Found" gets the general message.
  // clip_with_ellipsis adds its mark after the limit, giving 300 x's and "…", where chat gives
  // 299. In the OpenAI shape an empty vector is not counted, so three entries yield 2 vectors for
  // 3 inputs. The value 1e39 is beyond the range of a float, and the stray \xff byte is already a
  // replacement character when the reply is decoded and quoted.
  const Case cases[] = {
      {reply(404, "nothing here"), {"a"}, not_installed},
      {reply(500, R"({"error":"model \"nomic\" not found, try pulling it first"})"), {"a"}, not_installed},
      {reply(500, "Model Not Found"),
       {"a"},
       "The embedding server returned 500 Internal Server Error: Model Not Found"},
      {reply(500, " " + kLong + " "),
       {"a"},
       "The embedding server returned 500 Internal Server Error: " + std::string(300, 'x') + "…"},
      {reply(200, html), {"a"}, "Unexpected embedding response: " + html.substr(0, 200) + "…"},
      {reply(200, R"({"embeddings":[]})"), {"a"}, R"(Unexpected embedding response: {"embeddings":[]})"},
      {reply(200, R"({"embeddings":[[1,2],[3,4]]})"), {"a"}, "The embedding server returned 2 vectors for 1 inputs."},
      {reply(200, FakeModelServer::openai_reply({{1, 2}, {}, {3, 4}})),
       {"a", "b", "c"},
       "The embedding server returned 2 vectors for 3 inputs."},
      {reply(200, R"({"embeddings":[[1,"2"]]})"), {"a"}, R"(Unexpected embedding response: {"embeddings":[[1,"2"]]})"},
      {reply(200, R"({"embeddings":[[1,NaN]]})"), {"a"}, R"(Unexpected embedding response: {"embeddings":[[1,NaN]]})"},
      {reply(200, R"({"embeddings":[[1,1e39]]})"),
       {"a"},
       R"(Unexpected embedding response: {"embeddings":[[1,1e39]]})"},
      {reply(200, "{\"embeddings\":[[1,2]]}\xff"),
       {"a"},
       "Unexpected embedding response: {\"embeddings\":[[1,2]]}\xEF\xBF\xBD"},
      {reply(200, R"({"embeddings":[[1,2]])"), {"a"}, R"(Unexpected embedding response: {"embeddings":[[1,2]])"},
  };
  for (const Case& c : cases) {
    server.on_embed(answering(c.canned));
    const auto answer = embed(c.inputs);
    ASSERT_FALSE(answer) << c.canned.body.substr(0, 80);
    EXPECT_EQ(answer.error(), c.message);
  }
}

TEST_F(ModelClient, EmbeddingsReadBothReplyShapes) {
  server.on_embed(answering(reply(200, FakeModelServer::openai_reply({{1, 2}, {3, 4}}))));
  EXPECT_EQ(embed({"a", "b"}), (std::vector<Vector>{{1, 2}, {3, 4}}));
  // In the "embeddings" shape an empty vector is kept and counts toward the number of inputs,
  // unlike in the OpenAI shape. The extra "model" field is ignored.
  server.on_embed(answering(reply(200, R"({"embeddings":[[],[0.25]],"model":"m"})")));
  EXPECT_EQ(embed({"a", "b"}), (std::vector<Vector>{{}, {0.25f}}));
}

TEST_F(ModelClient, EmbeddingsCheckTheModelFirstAndSendNothingForNoInputs) {
  // Both faults are present here, no inputs and a blank model, and the model message wins.
  EXPECT_EQ(embed({}, " "),
            std::unexpected("No embedding model is set. Add one in Search → Semantic index (for example "
                            "nomic-embed-text)."));
  EXPECT_EQ(embed({}), std::vector<Vector>());
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(ModelClient, AHugeReplyIsCutOffWithAMessage) {
  // 100 MiB against a limit of 16 * 1024 * 1024 = 16777216 bytes. Embeddings report it as a read
  // failure; chat puts the same reason in the brackets of its "Could not reach" message.
  const std::string huge(100 * 1024 * 1024, '1');
  server.on_embed(answering(reply(200, huge)));
  EXPECT_EQ(embed(), std::unexpected("Could not read the embedding response: the reply is larger than 16777216 bytes"));
  server.on_chat(answering(reply(200, huge)));
  EXPECT_THAT(chat().error(), HasSubstr("(the reply is larger than 16777216 bytes)"));
}

TEST_F(ModelClient, ModelListIsSortedByBytesAndUsesTheStoredAddressWhenNoneIsGiven) {
  testing_support::FreshDatabase database;
  // Saving trims the outer spaces but keeps the final slash; join_api_url drops it when the
  // address is used.
  ASSERT_TRUE(save_agent_settings(*database, "  " + server.base_url() + "/ ", " llama3 "));
  // Ordering by key puts "agent_base_url" before "agent_model", so the address comes first.
  EXPECT_EQ(testing_support::texts(*database, "SELECT value FROM app_settings ORDER BY key"),
            (std::vector<std::string>{server.base_url() + "/", "llama3"}));
  server.on_models(answering(reply(200, R"({"object":"list","data":[{"id":"b"},{"id":"A"},{"id":"a"},{"id":"A"}]})")));
  // No address and a blank one both lead to the stored address. Both "A" entries survive, and
  // upper case sorts first by byte value.
  EXPECT_EQ(run_list_local_models(*database, std::nullopt), (std::vector<std::string>{"A", "A", "a", "b"}));
  EXPECT_EQ(run_list_local_models(*database, "  "), (std::vector<std::string>{"A", "A", "a", "b"}));
  EXPECT_EQ(server.requests_to("/v1/models").size(), 2u);
  EXPECT_EQ(server.requests_to("/v1/models")[0].method, "GET");

  // Only the start of each message is compared, because the text after a broken read depends on
  // the HTTP layer. The null in the second case ends at column 12, and the entry without an id
  // closes at column 21.
  const struct {
    CannedReply canned;
    std::string message;
  } cases[] = {
      {reply(503, " " + kLong), "The model server returned 503 Service Unavailable: " + std::string(299, 'x') + "…"},
      {reply(200, R"({"data":null})"),
       "Unexpected model list from the server: invalid type: null, expected a sequence at line 1 column 12"},
      {reply(200, R"({"data":[{"name":"x"}]})"),
       "Unexpected model list from the server: missing field `id` at line 1 column 21"},
      {{.body = R"({"data":[]})", .cut_after = 3}, "Could not read the model list: "},
  };
  for (const auto& c : cases) {
    server.on_models(answering(c.canned));
    EXPECT_THAT(run_list_local_models(*database, server.base_url()).error(), StartsWith(c.message));
  }
  // The address reaches the formatter as an argument, so braces inside it must appear as typed and
  // not act as a placeholder.
  EXPECT_THAT(run_list_local_models(*database, "{}").error(),
              StartsWith("Could not reach {}/models — is the server running? ("));
  const std::string gone = gone_base_url();
  EXPECT_THAT(run_list_local_models(*database, gone).error(),
              StartsWith("Could not reach " + gone + "/models — is the server running? ("));
  // With the table renamed, reading the settings fails, which reaches the caller with its prefix.
  testing_support::run_sql(*database, "ALTER TABLE app_settings RENAME TO gone");
  EXPECT_EQ(run_list_local_models(*database, std::nullopt).error(),
            "Failed to read agent settings: no such table: app_settings");
  // The table is still missing here, so success proves that a given address needs no stored
  // settings.
  server.on_models(answering(reply(200, R"({"data":[{"id":"m"}]})")));
  EXPECT_EQ(run_list_local_models(*database, server.base_url()), (std::vector<std::string>{"m"}));
}

TEST(AgentSettings, DefaultsOnlyForMissingRows) {
  testing_support::FreshDatabase database;
  auto fresh = read_agent_settings(*database);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->base_url, "http://localhost:11434/v1");
  EXPECT_EQ(fresh->model, "");
  // Saving blanks creates rows holding empty text, and an existing row rules out the default
  // address.
  ASSERT_TRUE(save_agent_settings(*database, "   ", ""));
  EXPECT_EQ(read_agent_settings(*database)->base_url, "");
}

}  // namespace
}  // namespace model_server
