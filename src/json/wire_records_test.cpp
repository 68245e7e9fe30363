// The model server's reply records, defined here as fixtures of the record
// readers: each is a few lines of field table, and every fault text and
// position of the replies comes from the shared mechanism.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "json/reader.h"
#include "json/record_reader.h"
#include "json/writer.h"

namespace wire {

struct ChatMessage {
  std::string role;
  std::string content;
};
struct Choice {
  ChatMessage message;
};
struct ChatResponse {
  std::vector<Choice> choices;
};
struct ModelEntry {
  std::string id;
};
struct ModelsResponse {
  std::vector<ModelEntry> data;
};
struct OllamaEmbedResponse {
  std::vector<std::vector<float>> embeddings;
};
struct OpenAiEmbedding {
  std::vector<float> embedding;
};
struct OpenAiEmbedResponse {
  std::vector<OpenAiEmbedding> data;
};

// The type_identity argument carries no data and only selects the overload. The static table is
// built once, on the first call, so the returned reference stays valid. Field order matters: the
// array form ["user","hi"] fills role then content, and an empty message object names role as
// missing.
const json::Record<ChatMessage>& json_record(std::type_identity<ChatMessage>) {
  static const json::Record<ChatMessage> r{
      "ChatMessage", {json::required("role", &ChatMessage::role), json::required("content", &ChatMessage::content)}};
  return r;
}
const json::Record<Choice>& json_record(std::type_identity<Choice>) {
  static const json::Record<Choice> r{"Choice", {json::required("message", &Choice::message)}};
  return r;
}
const json::Record<ChatResponse>& json_record(std::type_identity<ChatResponse>) {
  static const json::Record<ChatResponse> r{"ChatResponse", {json::required("choices", &ChatResponse::choices)}};
  return r;
}
const json::Record<ModelEntry>& json_record(std::type_identity<ModelEntry>) {
  static const json::Record<ModelEntry> r{"ModelEntry", {json::required("id", &ModelEntry::id)}};
  return r;
}
// A defaulted field may be absent, so {} gives an empty list. That covers absence only: a null
// under the key is still an error.
const json::Record<ModelsResponse>& json_record(std::type_identity<ModelsResponse>) {
  static const json::Record<ModelsResponse> r{"ModelsResponse", {json::defaulted("data", &ModelsResponse::data)}};
  return r;
}
const json::Record<OllamaEmbedResponse>& json_record(std::type_identity<OllamaEmbedResponse>) {
  static const json::Record<OllamaEmbedResponse> r{"OllamaEmbedResponse",
                                                   {json::defaulted("embeddings", &OllamaEmbedResponse::embeddings)}};
  return r;
}
const json::Record<OpenAiEmbedding>& json_record(std::type_identity<OpenAiEmbedding>) {
  static const json::Record<OpenAiEmbedding> r{"OpenAiEmbedding",
                                               {json::defaulted("embedding", &OpenAiEmbedding::embedding)}};
  return r;
}
const json::Record<OpenAiEmbedResponse>& json_record(std::type_identity<OpenAiEmbedResponse>) {
  static const json::Record<OpenAiEmbedResponse> r{"OpenAiEmbedResponse",
                                                   {json::defaulted("data", &OpenAiEmbedResponse::data)}};
  return r;
}

}  // namespace wire

namespace json {
namespace {

using namespace wire;

// Success gives the word decoded, so a body that parses unexpectedly shows as a readable mismatch,
// and error() is not called on a held value.
template <class T>
std::string fault_of(std::string_view body) {
  auto read = from_text<T>(body);
  return read ? "decoded" : read.error().text();
}

TEST(WireRecords, ChatReplyWithTheUsualExtraKeys) {
  // Keys without a table entry sit at the top level and inside the choice. Their values include a
  // nested object, so skipping has to pass over whole values.
  const char* body = R"({
    "id": "chatcmpl-1", "object": "chat.completion", "created": 1700000000, "model": "m",
    "choices": [{"index": 0, "message": {"role": "assistant", "content": "Hi \u00e9"},
                 "finish_reason": "stop", "logprobs": null}],
    "usage": {"prompt_tokens": 5, "completion_tokens": 1, "total_tokens": 6}
  })";
  auto reply = from_text<ChatResponse>(body);
  ASSERT_TRUE(reply) << reply.error().text();
  ASSERT_EQ(reply->choices.size(), 1u);
  EXPECT_EQ(reply->choices[0].message.role, "assistant");
  EXPECT_EQ(reply->choices[0].message.content, "Hi \xc3\xa9");
}

TEST(WireRecords, ChatReplyFaults) {
  // Columns count from 1. A missing field is reported at the brace that closes its object: in the
  // first body the assistant string ends at column 42 and the brace is 43. A wrong scalar is
  // reported at its last character, so null in columns 54 to 57 gives 57. A map in place of a list
  // is reported before its brace is taken, hence 11 for a brace at 12.
  const struct {
    // A repeated key is reported at its closing quote: the second role spans columns 36 to 41.
    // Leftover text is reported at its first character, here the brace at 16 after a 14-character
    // reply and a space. Empty input gives column 0.
    const char* body;
    // In [[[]]] the outer list is the response, the next its choices and the innermost a Choice
    // with no elements, so the error names Choice at column 4. Keys match by case: Choices is
    // skipped as unknown, and choices is then missing.
    const char* fault;
  } cases[] = {
      {R"({"choices":[{"message":{"role":"assistant"}}]})", "missing field `content` at line 1 column 43"},
      {R"({"choices":[{"message":{}}]})", "missing field `role` at line 1 column 25"},
      {R"({"choices":[{"message":{"role":"assistant","content":null}}]})",
       "invalid type: null, expected a string at line 1 column 57"},
      {"{}", "missing field `choices` at line 1 column 2"},
      {R"({"choices":null})", "invalid type: null, expected a sequence at line 1 column 15"},
      {R"({"choices":{}})", "invalid type: map, expected a sequence at line 1 column 11"},
      {R"({"choices":[{}]})", "missing field `message` at line 1 column 14"},
      {R"({"choices":[{"message":"hi"}]})",
       "invalid type: string \"hi\", expected struct ChatMessage at line 1 column 27"},
      {R"({"choices":[{"message":["user"]}]})",
       "invalid length 1, expected struct ChatMessage with 2 elements at line 1 column 31"},
      {"[]", "invalid length 0, expected struct ChatResponse with 1 element at line 1 column 2"},
      {"[[[]]]", "invalid length 0, expected struct Choice with 1 element at line 1 column 4"},
      {R"({"choices":[]} {})", "trailing characters at line 1 column 16"},
      {R"({"choices":[{"message":{"role":"a","role":"b","content":"c"}}]})",
       "duplicate field `role` at line 1 column 41"},
      {R"({"choices":[{"message":{"role":"user","content":"hi"}}],"choices":[]})",
       "duplicate field `choices` at line 1 column 65"},
      {R"({"Choices":[]})", "missing field `choices` at line 1 column 14"},
      {"", "EOF while parsing a value at line 1 column 0"},
      {"<html>", "expected value at line 1 column 1"},
      {R"({"choices":[)", "EOF while parsing a list at line 1 column 12"},
      {"5", "invalid type: integer `5`, expected struct ChatResponse at line 1 column 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(fault_of<ChatResponse>(c.body), c.fault) << c.body;
}

TEST(WireRecords, ChoicesMayBeEmptyAndMessagesTakeTheArrayForm) {
  auto none = from_text<ChatResponse>(R"({"choices":[]})");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->choices.empty());

  // The outer list is the response and its single element is the choices list. The first choice is
  // a one-element array whose message is itself an array. The second holds a message in object
  // form with content before role, so the two forms mix and key order is free.
  auto arrays = from_text<ChatResponse>(R"([[ [["user","hi"]], [{"content":"c","role":"r"}] ]])");
  ASSERT_TRUE(arrays) << arrays.error().text();
  ASSERT_EQ(arrays->choices.size(), 2u);
  EXPECT_EQ(arrays->choices[0].message.role, "user");
  EXPECT_EQ(arrays->choices[0].message.content, "hi");
  EXPECT_EQ(arrays->choices[1].message.role, "r");
  // Any role decodes.
  EXPECT_TRUE(from_text<ChatResponse>(R"({"choices":[{"message":{"role":"","content":""}}]})"));
}

TEST(WireRecords, ModelList) {
  auto empty = from_text<ModelsResponse>("{}");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->data.empty());
  EXPECT_TRUE(from_text<ModelsResponse>("[]"));
  auto listed = from_text<ModelsResponse>(R"({"object":"list","data":[{"id":"a","object":"model"},["b"]]})");
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->data.size(), 2u);
  EXPECT_EQ(listed->data[1].id, "b");

  EXPECT_EQ(fault_of<ModelsResponse>(R"({"data":null})"),
            "invalid type: null, expected a sequence at line 1 column 12");
  EXPECT_EQ(fault_of<ModelsResponse>(R"({"data":[{"object":"model"}]})"), "missing field `id` at line 1 column 27");
  EXPECT_EQ(fault_of<ModelsResponse>(R"({"data":[[]]})"),
            "invalid length 0, expected struct ModelEntry with 1 element at line 1 column 11");
  // The empty list fills the record's one field, and the 1 at column 5 is left over.
  // ValueSource::end words such a surplus by the array's length instead.
  EXPECT_EQ(fault_of<ModelsResponse>(R"([[],1])"), "trailing characters at line 1 column 5");
}

TEST(WireRecords, EmbeddingRepliesOfBothShapes) {
  auto ollama = from_text<OllamaEmbedResponse>("{}");
  ASSERT_TRUE(ollama);
  EXPECT_TRUE(ollama->embeddings.empty());
  auto openai = from_text<OpenAiEmbedResponse>("{}");
  ASSERT_TRUE(openai);
  EXPECT_TRUE(openai->data.empty());

  // 3.4e39 is above the largest float, about 3.4028e38, but well within a double, so it decodes to
  // infinity. The 1e400 further down is beyond a double as well and is an error.
  auto vectors = from_text<OllamaEmbedResponse>(R"({"model":"e","embeddings":[[1,2],[-0.5,1e-3,3.4e39]]})");
  ASSERT_TRUE(vectors);
  ASSERT_EQ(vectors->embeddings.size(), 2u);
  EXPECT_EQ(vectors->embeddings[0], (std::vector<float>{1.0f, 2.0f}));
  EXPECT_EQ(vectors->embeddings[1][0], -0.5f);
  EXPECT_EQ(vectors->embeddings[1][1], 0.001f);
  EXPECT_TRUE(std::isinf(vectors->embeddings[1][2]));

  auto entries = from_text<OpenAiEmbedResponse>(R"({"data":[{},{"embedding":[0.25],"index":1}],"usage":{}})");
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->data.size(), 2u);
  EXPECT_TRUE(entries->data[0].embedding.empty());
  EXPECT_EQ(entries->data[1].embedding, std::vector<float>{0.25f});
  // Response, data list, then one entry with no elements: it decodes because embedding is
  // defaulted. The same text fails as a ChatResponse, whose Choice requires message.
  EXPECT_TRUE(from_text<OpenAiEmbedResponse>(R"([[[]]])"));

  EXPECT_EQ(fault_of<OllamaEmbedResponse>(R"({"embeddings":[[1,"2"]]})"),
            "invalid type: string \"2\", expected f32 at line 1 column 21");
  EXPECT_EQ(fault_of<OllamaEmbedResponse>(R"({"embeddings":[[1e400]]})"), "number out of range at line 1 column 21");
  EXPECT_EQ(fault_of<OpenAiEmbedResponse>(R"({"data":[{"embedding":[0.5,true]}]})"),
            "invalid type: boolean `true`, expected f32 at line 1 column 31");
  EXPECT_EQ(fault_of<OpenAiEmbedResponse>(R"({"data":[{"embedding":null}]})"),
            "invalid type: null, expected a sequence at line 1 column 26");
}

TEST(WireRecords, FromParsedValuesTheFaultsCarryNoPosition) {
  // The dereference relies on the literal being valid JSON. A parsed value keeps no position, so
  // the error text ends after the field name.
  auto read = from_value<ChatResponse>(*parse(R"({"choices":[{"message":{"role":"a"}}]})"));
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().text(), "missing field `content`");
  EXPECT_EQ(read.error().line, 0u);
  auto ok = from_value<ChatResponse>(*parse(R"({"choices":[[["a","b"]]]})"));
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->choices[0].message.content, "b");
}

TEST(WireRecords, RequestBodiesAreWrittenInFieldOrder) {
  const std::vector<ChatMessage> messages{{"system", "Be brief."}, {"user", "Hi \"you\""}};
  std::string body;
  ObjectWriter request(body);
  request.field("model", "m");
  // key returns body itself, so out and request append to the same string. The list must be
  // complete before request writes another field, and its commas are up to this loop.
  std::string& out = request.key("messages");
  out.push_back('[');
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (i > 0) out.push_back(',');
    // Each nested writer tracks its own first field, and end comes last because it returns nothing
    // to chain on.
    ObjectWriter(out).field("role", messages[i].role).field("content", messages[i].content).end();
  }
  out.push_back(']');
  // field_f32 uses the float's own shortest digits; widened to double, 0.7f would come out as
  // 0.699999988079071.
  request.field("stream", false).field_f32("temperature", 0.7f).end();
  EXPECT_EQ(body, R"({"model":"m","messages":[{"role":"system","content":"Be brief."},)"
                  R"({"role":"user","content":"Hi \"you\""}],"stream":false,"temperature":0.7})");
}

}  // namespace
}  // namespace json
