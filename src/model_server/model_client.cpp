/*
 * Turns a chat, embedding or model-list request into one HTTP exchange and its reply into a value
 * or an error sentence. The three request functions share a path: build the address, perform the
 * exchange, then check for a transport failure, a status outside 2xx and undecodable content, in
 * that order. They keep nothing between calls; limits are read from the environment again for each
 * request. run_list_local_models sits on top and only decides which base address to use.
 */
#include "model_server/model_client.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "base/format.h"
#include "json/list_writer.h"
#include "net/http_client.h"
#include "text/ellipsis.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace model_server {
namespace {

constexpr std::string_view kJson = "application/json";

// Strips all trailing slashes, so "///" becomes empty. The result points into the caller's
// characters and must not outlive them.
std::string_view without_trailing_slashes(std::string_view s) {
  while (s.ends_with('/')) s.remove_suffix(1);
  return s;
}

// "404 Not Found"; a code without a standard phrase stands alone.
std::string status_text(int status) {
  const std::string_view phrase = net::reason_phrase(status);
  return phrase.empty() ? std::to_string(status) : std::to_string(status) + " " + std::string(phrase);
}

// A redirect status that gets this far counts as a failure.
bool is_success(int status) { return status >= 200 && status <= 299; }

std::string client_failure(const net::HttpError& error) {
  return "Could not create the HTTP client: " + error.description;
}

net::HttpRequest json_post(std::string url, std::string body, std::chrono::milliseconds limit) {
  return {.method = "POST",
          .url = std::move(url),
          .headers = {{"Content-Type", std::string(kJson)}},
          .body = std::move(body),
          .total_limit = limit,
          .max_reply_bytes = request_limits().max_reply_bytes};
}

}  // namespace

RequestLimits request_limits() {
  RequestLimits limits;
  if (const char* value = std::getenv("OSTRAVELLIUM_TEST_MODEL_SERVER_TIME_LIMIT_MS")) {
    long long ms = 0;
    const std::string_view text(value);
    // from_chars skips no leading spaces and reports overflow through ec, so " 300", "abc", "0",
    // "-5" or a number too large for long long leaves the full limits in place.
    if (std::from_chars(text.data(), text.data() + text.size(), ms).ec == std::errc() && ms > 0) {
      limits.chat = limits.embeddings = std::chrono::milliseconds(ms);
    }
  }
  return limits;
}

std::string join_api_url(std::string_view base_url, std::string_view path) {
  return std::string(without_trailing_slashes(text::trim(base_url))) + "/" + std::string(path);
}

std::string embed_endpoint_url(std::string_view base_url) {
  std::string_view base = without_trailing_slashes(text::trim(base_url));
  if (base.ends_with("/v1")) base.remove_suffix(3);
  return std::string(without_trailing_slashes(base)) + "/api/embed";
}

ov::Outcome<std::string> request_chat_completion(const AgentSettings& settings,
                                                 const std::vector<ChatMessage>& messages) {
  const std::string_view model = text::trim(settings.model);
  if (model.empty()) return std::unexpected("No model selected. Open the agent settings and pick one.");
  const std::string url = join_api_url(settings.base_url, "chat/completions");
  const auto reply = net::perform(
      json_post(url, json::record_text(ChatRequest{.model = model, .messages = messages}), request_limits().chat));
  if (!reply) {
    const net::HttpError& error = reply.error();
    // Setup failures come first because the messages below speak of a slow or unreachable server,
    // which does not fit a client that was never created.
    if (error.stage == net::HttpStage::Setup) return std::unexpected(client_failure(error));
    // The 10 in this message is a literal matching the default chat limit of 600'000 ms. It does
    // not follow request_limits(), so a change to that default needs a change here.
    if (error.timed_out) {
      return std::unexpected(ov::format(
          "The local model '{}' took longer than {} minutes to answer. Large models can take several minutes to "
          "load the first time — ask again once it has loaded, or choose a smaller model in Settings. ({})",
          model, 10, error.description));
    }
    return std::unexpected(
        ov::format("Could not reach {} — is your local model server running? ({})", url, error.description));
  }
  // Invalid bytes are replaced before both uses, the quoted error text and the JSON decoding.
  const std::string body = text::to_valid_utf8(reply->body);
  if (!is_success(reply->status)) {
    return std::unexpected(ov::format("The model server returned {}: {}", status_text(reply->status),
                                      text::truncate_chars(text::trim(body), 300)));
  }
  auto decoded = json::from_text<ChatResponse>(body);
  if (!decoded) return std::unexpected("Unexpected response from the model server: " + decoded.error().text());
  if (decoded->choices.empty()) return std::unexpected("The model returned an empty reply.");
  // Only the first choice counts; if it is blank the call fails even when a later choice has text.
  const std::string_view content = text::trim(decoded->choices.front().message.content);
  if (content.empty()) return std::unexpected("The model returned an empty reply.");
  return std::string(content);
}

ov::Outcome<std::vector<Vector>> request_embeddings(std::string_view base_url, std::string_view model_name,
                                                    const std::vector<std::string>& inputs) {
  const std::string_view model = text::trim(model_name);
  if (model.empty()) {
    return std::unexpected(
        "No embedding model is set. Add one in Search → Semantic index (for example nomic-embed-text).");
  }
  // This comes after the model check, so a blank model is an error even with nothing to embed.
  if (inputs.empty()) return std::vector<Vector>();
  const std::string url = embed_endpoint_url(base_url);
  const auto reply = net::perform(
      json_post(url, json::record_text(EmbedRequest{.model = model, .input = inputs}), request_limits().embeddings));
  if (!reply) {
    const net::HttpError& error = reply.error();
    if (error.stage == net::HttpStage::Setup) return std::unexpected(client_failure(error));
    // Unlike chat, embeddings tell a failed send from a reply that broke off or grew too large
    // while being read. A timeout has no wording of its own here.
    if (error.stage == net::HttpStage::Send) {
      return std::unexpected(ov::format("Could not reach {} — is Ollama running? ({})", url, error.description));
    }
    return std::unexpected("Could not read the embedding response: " + error.description);
  }
  if (!is_success(reply->status)) {
    // Some servers report a missing model with another status, so the body is searched too. The
    // search is case-sensitive: a 500 with "Model Not Found" falls through to the general message.
    if (reply->status == 404 || reply->body.find("not found") != std::string::npos) {
      return std::unexpected(
          ov::format("The embedding model '{}' is not installed. Run `ollama pull {}` and try again.", model, model));
    }
    return std::unexpected(ov::format("The embedding server returned {}: {}", status_text(reply->status),
                                      text::clip_with_ellipsis(text::trim(text::to_valid_utf8(reply->body)), 300)));
  }
  const std::string body = text::to_valid_utf8(reply->body);
  auto vectors = decode_embedding_response(body);
  if (!vectors) {
    return std::unexpected("Unexpected embedding response: " + text::clip_with_ellipsis(text::trim(body), 200));
  }
  // Callers pair vectors with inputs by position, so a reply with too few or too many is refused
  // whole.
  if (vectors->size() != inputs.size()) {
    return std::unexpected(
        ov::format("The embedding server returned {} vectors for {} inputs.", vectors->size(), inputs.size()));
  }
  return std::move(*vectors);
}

ov::Outcome<std::vector<std::string>> run_list_local_models(db::Database& database,
                                                            const std::optional<std::string>& base_url) {
  // A given address is used without touching the database, so listing models works even when the
  // settings cannot be read.
  if (base_url && !text::is_blank(*base_url)) return request_model_list(*base_url);
  auto settings = read_agent_settings(database);
  if (!settings) return ov::prefixed_failure("Failed to read agent settings: ", settings.error());
  return request_model_list(settings->base_url);
}

ov::Outcome<std::vector<std::string>> request_model_list(std::string_view base_url) {
  const std::string url = join_api_url(base_url, "models");
  // No method is named, so the request relies on the HttpRequest default being GET.
  const auto reply = net::perform(
      {.url = url, .total_limit = request_limits().chat, .max_reply_bytes = request_limits().max_reply_bytes});
  if (!reply) {
    const net::HttpError& error = reply.error();
    if (error.stage == net::HttpStage::Setup) return std::unexpected(client_failure(error));
    if (error.stage == net::HttpStage::Send) {
      return std::unexpected(ov::format("Could not reach {} — is the server running? ({})", url, error.description));
    }
    return std::unexpected("Could not read the model list: " + error.description);
  }
  const std::string body = text::to_valid_utf8(reply->body);
  if (!is_success(reply->status)) {
    return std::unexpected(ov::format("The model server returned {}: {}", status_text(reply->status),
                                      text::truncate_chars(text::trim(body), 300)));
  }
  auto decoded = json::from_text<ModelsResponse>(body);
  if (!decoded) return std::unexpected("Unexpected model list from the server: " + decoded.error().text());
  std::vector<std::string> names;
  names.reserve(decoded->data.size());
  for (ModelEntry& entry : decoded->data) names.push_back(std::move(entry.id));
  // std::string compares bytes as unsigned values, so "A" sorts before "a" and "a" before "b".
  // Duplicate names stay in the list.
  std::ranges::stable_sort(names);
  return names;
}

}  // namespace model_server
