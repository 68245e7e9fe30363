/*
 * Packs vectors as they are added and scores a query against all those of its length in one pass.
 * `add` records every chunk's text and note and puts its vector into a lane of the group for that
 * length; `places_` remembers where, so that `vector` can gather it again. `scores` walks the
 * groups block by block and writes each result back under the chunk's number in store order.
 */
#include "semantic/chunk_set.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "semantic/cosine.h"

namespace semantic {
namespace {

constexpr std::uint32_t kNoGroup = std::numeric_limits<std::uint32_t>::max();

// Four lanes of floats; GCC's vector extension, plain SSE on x86-64. Each
// lane is added and multiplied with the rounding of a scalar float.
typedef float Lanes4 __attribute__((vector_size(16)));
// `scores` covers a block with four vectors of four floats, so another lane count would need that
// loop rewritten.
static_assert(ChunkSet::kLanes == 16);

}  // namespace

void ChunkSet::add(std::string_view document_id, std::string content, std::span<const float> vector) {
  auto [it, inserted] = note_index_.try_emplace(std::string(document_id), static_cast<std::uint32_t>(note_ids_.size()));
  if (inserted) note_ids_.emplace_back(document_id);
  const auto chunk = static_cast<std::uint32_t>(contents_.size());
  chunk_note_.push_back(it->second);
  contents_.push_back(std::move(content));
  // The chunk still takes a number, so `places_` stays in step with `contents_`; in no group, it
  // keeps the score 0.
  if (vector.empty()) {
    places_.push_back({kNoGroup, 0});
    return;
  }
  std::uint32_t group_index = 0;
  while (group_index < groups_.size() && groups_[group_index].dims != vector.size()) ++group_index;
  if (group_index == groups_.size()) groups_.push_back(Group{.dims = vector.size()});
  Group& group = groups_[group_index];
  const std::size_t slot = group.chunks.size();
  if (slot % kLanes == 0) group.values.resize(group.values.size() + group.dims * kLanes, 0.0f);
  // Taken after the resize, which may move the values. With 3 dims, slot 17 is lane 1 of block 1:
  // the block starts at 1 * 3 * 16 = 48, and value 2 lies at 48 + 2 * 16 + 1 = 81.
  float* block = group.values.data() + (slot / kLanes) * group.dims * kLanes;
  const std::size_t lane = slot % kLanes;
  for (std::size_t i = 0; i < group.dims; ++i) block[i * kLanes + lane] = vector[i];
  group.chunks.push_back(chunk);
  // Kept so that a query needs only the dot products and its own norm.
  group.norms.push_back(squared_norm(vector));
  places_.push_back({group_index, static_cast<std::uint32_t>(slot)});
}

std::vector<float> ChunkSet::vector(std::size_t chunk) const {
  const Place place = places_[chunk];
  if (place.group == kNoGroup) return {};
  const Group& group = groups_[place.group];
  const float* block = group.values.data() + (place.slot / kLanes) * group.dims * kLanes;
  std::vector<float> out(group.dims);
  for (std::size_t i = 0; i < group.dims; ++i) out[i] = block[i * kLanes + place.slot % kLanes];
  return out;
}

std::vector<float> ChunkSet::scores(std::span<const float> query) const {
  std::vector<float> out(size(), 0.0f);
  if (query.empty()) return out;
  const float qq = squared_norm(query);
  for (const Group& group : groups_) {
    if (group.dims != query.size()) continue;  // a length that differs scores 0
    const std::size_t dims = group.dims;
    // Rounded up, so 17 chunks make 2 blocks.
    const std::size_t blocks = (group.chunks.size() + kLanes - 1) / kLanes;
    for (std::size_t b = 0; b < blocks; ++b) {
      const float* block = group.values.data() + b * dims * kLanes;
      Lanes4 sum0 = {0, 0, 0, 0}, sum1 = sum0, sum2 = sum0, sum3 = sum0;
      for (std::size_t i = 0; i < dims; ++i) {
        const float* row = block + i * kLanes;
        Lanes4 c0, c1, c2, c3;
        // Copied rather than read through a `Lanes4` pointer, which would require 16-byte
        // alignment of the floats.
        std::memcpy(&c0, row, sizeof c0);
        std::memcpy(&c1, row + 4, sizeof c1);
        std::memcpy(&c2, row + 8, sizeof c2);
        std::memcpy(&c3, row + 12, sizeof c3);
        const float q = query[i];
        sum0 += q * c0;
        sum1 += q * c1;
        sum2 += q * c2;
        sum3 += q * c3;
      }
      float dots[kLanes];
      std::memcpy(dots, &sum0, sizeof sum0);
      std::memcpy(dots + 4, &sum1, sizeof sum1);
      std::memcpy(dots + 8, &sum2, sizeof sum2);
      std::memcpy(dots + 12, &sum3, sizeof sum3);
      const std::size_t first = b * kLanes;
      // The last block may be part full: with 17 chunks, block 1 runs from slot 16 to 17 and only
      // its first lane is used. The zero-filled lanes have no chunk or norm.
      const std::size_t last = std::min(first + kLanes, group.chunks.size());
      for (std::size_t slot = first; slot < last; ++slot) {
        out[group.chunks[slot]] = cosine_from_sums(dots[slot - first], qq, group.norms[slot]);
      }
    }
  }
  return out;
}

}  // namespace semantic
