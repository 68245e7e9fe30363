// The stored chunks of one embedding model held in memory for ranking: the
// texts and note ids in store order, and the vectors packed so that one pass
// scores many chunks at once.
//
// Vectors of one length form a group. Inside a group, chunks go in blocks of
// kLanes, stored element by element: value i of the block's chunks lies in
// kLanes consecutive floats. Scoring walks a block once, each lane summing
// its own chunk's products in element order, so every score is exactly the
// one `cosine_similarity` gives, only many at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace semantic {

class ChunkSet {
 public:
  static constexpr std::size_t kLanes = 16;

  // Adds the next chunk in store order.
  void add(std::string_view document_id, std::string content, std::span<const float> vector);

  std::size_t size() const { return contents_.size(); }
  bool empty() const { return contents_.empty(); }
  const std::string& content(std::size_t chunk) const { return contents_[chunk]; }
  // The note of a chunk, as an index into `note_ids()`.
  std::uint32_t note_of(std::size_t chunk) const { return chunk_note_[chunk]; }
  const std::vector<std::string>& note_ids() const { return note_ids_; }
  // The values of a chunk's vector (a copy: they are stored interleaved).
  std::vector<float> vector(std::size_t chunk) const;

  // The cosine similarity of each chunk to `query`, in store order.
  std::vector<float> scores(std::span<const float> query) const;

 private:
  struct Group {
    std::size_t dims = 0;
    std::vector<std::uint32_t> chunks;  // the chunk in each slot, block by block
    std::vector<float> norms;           // each slot's squared norm
    std::vector<float> values;          // blocks of dims × kLanes floats
  };
  struct Place {
    std::uint32_t group;
    std::uint32_t slot;
  };

  std::vector<std::string> note_ids_;
  std::unordered_map<std::string, std::uint32_t> note_index_;
  std::vector<std::uint32_t> chunk_note_;
  std::vector<std::string> contents_;
  std::vector<Place> places_;  // per chunk; group UINT32_MAX for an empty vector
  std::vector<Group> groups_;
};

}  // namespace semantic
