// The records with which the semantic index answers: a hit, the answer to a
// question, the settings, the index status and the report of a reindex.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace semantic {

struct SemanticHit {
  std::string document_id;
  std::string title;
  std::string snippet;
  float score = 0;
};

struct AskAnswer {
  std::string answer;
  std::vector<SemanticHit> sources;
};

struct SemanticSettings {
  std::string embedding_model;
};

struct SemanticIndexStatus {
  std::string model;
  std::int64_t documents = 0;
  std::int64_t chunks = 0;
  std::string updated_at;  // empty when the model has no rows
};

struct ReindexReport {
  std::uint64_t documents = 0;  // notes whose rows were written
  std::uint64_t chunks = 0;     // rows written
  std::uint64_t unchanged = 0;  // notes whose stored chunks already matched
  std::uint64_t skipped = 0;    // notes without a chunk, or whose embedding failed
  std::uint64_t removed = 0;    // rows of notes no longer live
  std::vector<std::string> failures;
};

void write_json(std::string& out, const SemanticHit& hit);
void write_json(std::string& out, const AskAnswer& answer);
void write_json(std::string& out, const SemanticSettings& settings);
void write_json(std::string& out, const SemanticIndexStatus& status);
void write_json(std::string& out, const ReindexReport& report);

}  // namespace semantic
