/*
 * Keeps the model server's base address and chat model as two separately keyed settings: reading
 * is two lookups, each with its own fallback, and saving is two writes in a row.
 */
#include "model_server/agent_settings.h"

#include "base/try.h"
#include "json/writer.h"
#include "text/whitespace.h"

namespace model_server {
namespace {

constexpr std::string_view kBaseUrlKey = "agent_base_url";
constexpr std::string_view kModelKey = "agent_model";

}  // namespace

void write_json(std::string& out, const AgentSettings& settings) {
  json::ObjectWriter(out).field("base_url", settings.base_url).field("model", settings.model).end();
}

db::StorageResult<AgentSettings> read_agent_settings(db::Database& database) {
  OV_TRY(auto base_url, database.get_setting(kBaseUrlKey));
  OV_TRY(auto model, database.get_setting(kModelKey));
  // Only an absent value takes the fallback, so an address saved as spaces reads back as "", not
  // as the localhost default.
  return AgentSettings{base_url.value_or(std::string(kDefaultBaseUrl)), model.value_or("")};
}

db::StorageResult<void> save_agent_settings(db::Database& database, std::string_view base_url, std::string_view model) {
  OV_CHECK(database.set_setting(kBaseUrlKey, text::trim(base_url)));
  return database.set_setting(kModelKey, text::trim(model));
}

}  // namespace model_server
