// The model server's replies on any bytes: the chat reply, the model list and
// both shapes of the embedding reply answer a value or a fault. Embedding
// vectors that are read hold finite numbers only.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "json/record_reader.h"
#include "model_server/wire_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  (void)json::from_text<model_server::ChatResponse>(body);
  (void)json::from_text<model_server::ModelsResponse>(body);
  if (auto vectors = model_server::decode_embedding_response(body)) {
    for (const auto& vector : *vectors) {
      for (float x : vector) {
        if (!std::isfinite(x)) __builtin_trap();
      }
    }
  }
  return 0;
}
