/*
 * Streams the note's fields and blocks through one hasher, in a fixed order, and gives the digest
 * as text that a snapshot compares with the stored one.
 */
#include "database/version_fingerprint.h"

#include <cstdint>

#include "base/siphash.h"
#include "json/writer.h"

namespace db {
namespace {

// FF occurs in no valid UTF-8 text, so "ab", "c" and "a", "bc" feed different bytes.
constexpr unsigned char kSeparator = 0xff;

void feed(ov::SipHasher& hasher, std::string_view bytes) {
  hasher.write(bytes);
  hasher.write_byte(kSeparator);
}

}  // namespace

std::string document_fingerprint(const Document& document, const std::vector<Block>& blocks) {
  ov::SipHasher hasher(1, 3);
  feed(hasher, document.title);
  feed(hasher, json::string_list_text(document.tags));
  feed(hasher, json::to_text(document.properties));
  for (const Block& block : blocks) {
    feed(hasher, block.id);
    feed(hasher, block.block_type);
    feed(hasher, block.content);
    // Unsigned, -1 gives FF FF FF FF; four fixed bytes need no separator.
    const auto position = static_cast<std::uint32_t>(block.position);
    for (int shift = 0; shift < 32; shift += 8) hasher.write_byte(static_cast<unsigned char>(position >> shift));
    feed(hasher, json::to_text(block.props));
  }
  return ov::hex64(hasher.finish());
}

}  // namespace db
