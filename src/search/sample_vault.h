// Generated vaults of realistic notes (words drawn with a long-tailed
// frequency, titles, folders, tags, properties, wiki links, mentions, a few
// non-ASCII words, trashed notes), for the search benchmark and for the test
// that holds the search index to the plain computation. Deterministic for a
// given seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "database/database.h"

namespace search {

struct SampleVaultOptions {
  std::size_t notes = 1000;
  std::size_t block_text_bytes = 4000;  // about this much block text per note
  std::uint64_t seed = 1;
};

// What a caller needs to form queries over the vault.
struct SampleVault {
  std::vector<std::string> words;  // the vocabulary, most frequent first
  std::vector<std::string> tags;
  std::vector<std::string> folder_names;
  std::vector<std::string> note_ids;
  std::vector<std::string> titles;
};

// Writes the folders, notes, their blocks and link rows in one transaction.
db::StorageResult<SampleVault> write_sample_vault(db::Database& database, const SampleVaultOptions& options);

}  // namespace search
