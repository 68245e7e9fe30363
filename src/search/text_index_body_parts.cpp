#include "search/text_index_body_parts.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>

#include "search/text_index_word_places.h"
#include "text/utf8.h"

namespace search {
namespace {

constexpr char32_t kCapitalIWithDot = 0x130;  // lower-cases to "i" and a combining dot above
// What `text::next_scalar` answers for bytes that are not UTF-8, and its own
// UTF-8.
constexpr char32_t kReplacement = 0xFFFD;
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

void append_varint(std::string& out, std::size_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>(0x80 | (value & 0x7F)));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

bool read_varint(std::string_view& in, std::size_t& value) {
  value = 0;
  for (int shift = 0; shift < 64 && !in.empty(); shift += 7) {
    const auto byte = static_cast<unsigned char>(in.front());
    in.remove_prefix(1);
    value |= static_cast<std::size_t>(byte & 0x7F) << shift;
    if (byte < 0x80) return true;
  }
  return false;
}

struct Span {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The parts of one row, decoded into storage kept for the whole match; the
// runs that changed are read only as far as a walk asks (most places never
// need them).
struct DecodedParts {
  std::vector<Span> parts;
  std::string_view changed;  // the encoded runs, after the parts

  bool decode(std::string_view in) {
    parts.clear();
    std::size_t count = 0, at = 0, gap = 0, length = 0;
    if (!read_varint(in, count) || count > in.size()) return false;
    for (std::size_t i = 0; i < count; ++i) {
      if (!read_varint(in, gap) || !read_varint(in, length)) return false;
      parts.push_back({at + gap, at + gap + length});
      at += gap + length;
    }
    changed = in;
    return true;
  }
};

// A walk forward through the parts, for places met in increasing order: the
// part that holds each place, none between parts.
class PartCursor {
 public:
  explicit PartCursor(const std::vector<Span>& parts) : parts_(parts) {}
  // Whether a later place can lie in a part.
  bool past_the_last(std::size_t at) {
    while (next_ < parts_.size() && parts_[next_].end <= at) ++next_;
    return next_ == parts_.size();
  }
  // The part holding `at` (0 the content, then the blocks); none between parts.
  std::optional<std::size_t> part_at(std::size_t at) {
    if (past_the_last(at) || at < parts_[next_].begin) return std::nullopt;
    return next_;
  }

 private:
  const std::vector<Span>& parts_;
  std::size_t next_ = 0;
};

// A walk forward through the runs of characters that changed other than by
// folding A to Z, decoded as it goes, for ranges met in increasing order.
class ChangedCursor {
 public:
  explicit ChangedCursor(std::string_view encoded) : rest_(encoded) {}
  // Whether a character from `begin` up to `end` changed; `malformed` tells
  // afterwards whether the runs could not be read.
  bool within(std::size_t begin, std::size_t end) {
    while (run_.end <= begin) {
      if (rest_.empty()) return false;
      std::size_t gap = 0, length = 0;
      if (!read_varint(rest_, gap) || !read_varint(rest_, length)) {
        malformed = true;
        rest_ = {};
        return false;
      }
      run_ = {at_ + gap, at_ + gap + length};
      at_ = run_.end;
    }
    return run_.begin < end;
  }
  bool malformed = false;

 private:
  std::string_view rest_;
  Span run_;
  std::size_t at_ = 0;
};

// What `answer_body_holds` keeps through one match: the words of the layout
// it was given, ready for walks, and the storage its rows reuse.
struct BodyHoldsState {
  std::vector<WordWalker> words;
  DecodedParts parts;
  std::vector<char> picked;  // per part
};

BodyHoldsState* state_of(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_value* layout) {
  if (auto* kept = static_cast<BodyHoldsState*>(api->xGetAuxdata(fts, 0))) return kept;
  auto state = std::make_unique<BodyHoldsState>();
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(layout));
  const std::string_view encoded =
      text ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(layout))) : "";
  for (const WordLayout& word : decode_layouts(encoded)) state->words.emplace_back(word);
  BodyHoldsState* kept = state.get();
  if (api->xSetAuxdata(fts, state.release(), [](void* p) { delete static_cast<BodyHoldsState*>(p); }) != SQLITE_OK) {
    return nullptr;  // xSetAuxdata freed it
  }
  return kept;
}

constexpr int kBodyColumn = 1;

// Calls `place` with each character offset at which `word` occurs in the
// body column, in order, until it answers true. Ended or Stopped; TooLong
// when the row holds more places than a walk reads; Failed with SQLite's code
// in `*rc`.
template <typename Place>
WordWalker::Walked each_body_place(const Fts5ExtensionApi* api, Fts5Context* fts, WordWalker& word, int* rc,
                                   Place place) {
  const auto in_body = [&](int column, int offset) {
    if (column < kBodyColumn) return false;
    return column > kBodyColumn || place(static_cast<std::size_t>(offset));
  };
  // A word of one phrase has its places in order as the phrase gives them.
  if (word.layout().kind != WordLayout::Kind::Sequence && word.layout().phrases.size() == 1) {
    return word.each_phrase_place(api, fts, rc, in_body);
  }
  return word.walk(api, fts, true, rc, in_body);
}

}  // namespace

std::size_t BodyPartsWriter::add(std::string_view raw, std::string_view lowered, std::size_t start) {
  std::size_t at = start;
  const auto mark_changed = [&](std::size_t characters) {
    if (!changed_.empty() && changed_.back().end == at) {
      changed_.back().end += characters;
    } else {
      changed_.push_back({at, at + characters});
    }
    at += characters;
  };
  std::size_t i = 0, j = 0;  // bytes of `raw` and `lowered`
  while (mapped_ && i < raw.size()) {
    // A run of ASCII: a character a byte, lower-cased by folding A to Z
    // (tested for the whole run at once, which the compiler vectorises).
    std::size_t ascii_end = i;
    while (ascii_end < raw.size() && static_cast<unsigned char>(raw[ascii_end]) < 0x80) ++ascii_end;
    if (ascii_end > i) {
      const std::size_t n = ascii_end - i;
      if (lowered.size() - j < n) {
        mapped_ = false;
        break;
      }
      unsigned mismatch = 0;
      for (std::size_t k = 0; k < n; ++k) {
        const auto r = static_cast<unsigned char>(raw[i + k]);
        const auto folded = static_cast<unsigned char>(r + (static_cast<unsigned char>(r - 'A') < 26 ? 32 : 0));
        mismatch |= (folded ^ static_cast<unsigned char>(lowered[j + k])) | static_cast<unsigned>(r == 0);
      }
      if (mismatch != 0) mapped_ = false;
      i = ascii_end, j += n, at += n;
      continue;
    }
    const std::size_t begun = i;
    const char32_t c = text::next_scalar(raw, i);
    if (c == kReplacement && raw.substr(begun, i - begun) != kReplacementUtf8) {
      mapped_ = false;  // not UTF-8
    } else if (j >= lowered.size()) {
      mapped_ = false;
    } else if (c == kCapitalIWithDot) {
      // Lower-casing makes two characters of it.
      for (int k = 0; k < 2 && j < lowered.size(); ++k) text::next_scalar(lowered, j);
      mark_changed(2);
    } else if (text::next_scalar(lowered, j) == c) {
      ++at;
    } else {
      mark_changed(1);
    }
  }
  // Every character of the lower-casing accounted for: no character became
  // more characters than counted here.
  if (j != lowered.size()) mapped_ = false;
  parts_.push_back({start, at});
  return at - start;
}

std::optional<std::string> BodyPartsWriter::encoded() const {
  if (!mapped_) return std::nullopt;
  std::string out;
  append_varint(out, parts_.size());
  std::size_t at = 0;
  for (const Span& s : parts_) {
    append_varint(out, s.begin - at);
    append_varint(out, s.end - s.begin);
    at = s.end;
  }
  at = 0;
  for (const Span& s : changed_) {
    append_varint(out, s.begin - at);
    append_varint(out, s.end - s.begin);
    at = s.end;
  }
  return out;
}

void answer_body_holds(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* context, int arguments,
                       sqlite3_value** values) {
  if (arguments < 2) {
    sqlite3_result_error(context, "search_text_body_holds takes a layout and the parts", -1);
    return;
  }
  BodyHoldsState* state = state_of(api, fts, values[0]);
  if (!state) {
    sqlite3_result_error_nomem(context);
    return;
  }
  const auto* blob = static_cast<const char*>(sqlite3_value_blob(values[1]));
  if (sqlite3_value_type(values[1]) == SQLITE_NULL ||
      !state->parts.decode(std::string_view(blob, static_cast<std::size_t>(sqlite3_value_bytes(values[1]))))) {
    sqlite3_result_int(context, 0);
    return;
  }
  const DecodedParts& parts = state->parts;
  state->picked.assign(parts.parts.size(), 0);
  // A walk that fails answers the failure; one that would read too many
  // places tells nothing, and the note stays a candidate.
  const auto settled = [&](WordWalker::Walked walked, int rc) {
    if (walked == WordWalker::Walked::Failed) {
      sqlite3_result_error_code(context, rc);
      return true;
    }
    if (walked == WordWalker::Walked::TooLong) {
      sqlite3_result_int(context, 0);
      return true;
    }
    return false;
  };
  // Each place a required word has in the body: in a block, it picks the
  // block when no character there changed other than by folding.
  bool any_picked = false;
  std::size_t last_picked = 0;
  bool malformed = false;
  for (WordWalker& word : state->words) {
    if (word.layout().kind == WordLayout::Kind::Excluded) continue;
    const std::size_t length = word.layout().chars;
    PartCursor cursor(parts.parts);
    ChangedCursor changed(parts.changed);
    int rc = SQLITE_OK;
    const auto walked = each_body_place(api, fts, word, &rc, [&](std::size_t at) {
      if (cursor.past_the_last(at)) return true;
      const auto part = cursor.part_at(at);
      if (!part || *part == 0 || state->picked[*part] || changed.within(at, at + length)) return false;
      state->picked[*part] = 1;
      any_picked = true;
      last_picked = std::max(last_picked, *part);
      return false;
    });
    if (settled(walked, rc)) return;
    malformed = malformed || changed.malformed;
  }
  // Runs that could not be read tell nothing: the note stays a candidate.
  if (malformed) {
    sqlite3_result_int(context, 0);
    return;
  }
  // The places of an excluded phrase count in the picked blocks, else in the
  // content alone: a walk ends past the last of those.
  const std::size_t last_counted = any_picked ? last_picked : 0;
  for (WordWalker& word : state->words) {
    if (word.layout().kind != WordLayout::Kind::Excluded) continue;
    bool held = false;
    PartCursor cursor(parts.parts);
    int rc = SQLITE_OK;
    const auto walked = each_body_place(api, fts, word, &rc, [&](std::size_t at) {
      if (cursor.past_the_last(at)) return true;
      const auto part = cursor.part_at(at);
      if (!part) return false;
      if (*part > last_counted) return true;
      held = any_picked ? *part > 0 && state->picked[*part] : *part == 0;
      return held;
    });
    if (settled(walked, rc)) return;
    if (held) {
      sqlite3_result_int(context, 1);
      return;
    }
  }
  sqlite3_result_int(context, 0);
}

}  // namespace search
