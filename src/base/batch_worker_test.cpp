// The worker against the pieces handed to it: every piece worked once, in
// the order added, with its own bytes, across many batches and pieces longer
// than a batch; and a refused piece ends the work, is reported with its bytes
// and tells the reader to stop.
#include "base/batch_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace ov {
namespace {

// The piece of tag `k`: sizes from none to a few hundred kilobytes, bytes
// that tell the pieces apart.
std::string piece_bytes(std::uint32_t k) {
  const std::size_t size = k % 97 == 0 ? 300'000 + k : (k * 37) % 2000;
  std::string bytes(size, static_cast<char>('a' + k % 26));
  if (!bytes.empty()) bytes.front() = static_cast<char>(k % 251);
  return bytes;
}

TEST(BatchWorker, WorksEveryPieceOnceInOrderWithItsBytes) {
  std::vector<std::uint32_t> tags;
  std::size_t wrong_bytes = 0;
  BatchWorker worker([&](std::uint32_t tag, std::string_view bytes) {
    tags.push_back(tag);
    if (bytes != piece_bytes(tag)) ++wrong_bytes;
    return true;
  });
  constexpr std::uint32_t kPieces = 5000;
  for (std::uint32_t k = 0; k < kPieces; ++k) ASSERT_TRUE(worker.add(k, piece_bytes(k)));
  EXPECT_FALSE(worker.finish().has_value());
  ASSERT_EQ(tags.size(), kPieces);
  for (std::uint32_t k = 0; k < kPieces; ++k) ASSERT_EQ(tags[k], k);
  EXPECT_EQ(wrong_bytes, 0u);
}

TEST(BatchWorker, ARefusedPieceEndsTheWorkAndIsReported) {
  constexpr std::uint32_t kRefused = 1234;
  std::uint32_t worked = 0;
  BatchWorker worker([&](std::uint32_t tag, std::string_view) {
    ++worked;
    return tag != kRefused;
  });
  // The reader goes on adding until it is told to stop, which it must be
  // once the refused piece's batch has been worked.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::uint32_t k = 0;
  bool told_to_stop = false;
  while (std::chrono::steady_clock::now() < deadline) {
    if (!worker.add(k, piece_bytes(k))) {
      told_to_stop = true;
      break;
    }
    ++k;
  }
  EXPECT_TRUE(told_to_stop) << "the reader was not told to stop within the deadline";
  const auto& refused = worker.finish();
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->tag, kRefused);
  EXPECT_EQ(refused->bytes, piece_bytes(kRefused));
  EXPECT_EQ(worked, kRefused + 1);
}

}  // namespace
}  // namespace ov
