#include "text/page_buffer.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace quenlit {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Distinct bytes, so that a piece landing at the wrong place shows.
std::string Piece(std::size_t bytes, std::size_t seed) {
  std::string piece(bytes, '\0');
  for (std::size_t i = 0; i < bytes; ++i) piece[i] = static_cast<char>((i * 31 + seed) % 251);
  return piece;
}

// Whatever the sizes, the buffer holds what was appended, in order, across
// growths that move it (each past the room it had).
TEST(PageBufferTest, HoldsEveryPieceAcrossGrowth) {
  PageBuffer buffer;
  std::string expected;
  std::size_t seed = 0;
  for (const std::size_t bytes : {std::size_t{1}, 2 * kMiB - 1, std::size_t{1}, 5 * kMiB + 7,
                                  std::size_t{0}, std::size_t{3}, 9 * kMiB}) {
    const std::string piece = Piece(bytes, ++seed);
    buffer.Append(piece);
    expected += piece;
    ASSERT_EQ(buffer.size(), expected.size());
  }
  EXPECT_TRUE(buffer.view() == expected);
}

TEST(PageBufferTest, ReservedRoomDoesNotMoveTheBytes) {
  PageBuffer buffer;
  buffer.Append("<html>");
  buffer.Reserve(6 * kMiB);
  const char* data = buffer.view().data();
  buffer.Append(Piece(6 * kMiB, 1));
  EXPECT_EQ(buffer.view().data(), data);
  EXPECT_EQ(buffer.view().substr(0, 6), "<html>");
}

TEST(PageBufferTest, TruncateDropsTheTailOnly) {
  PageBuffer buffer;
  buffer.Append("first page");
  buffer.Append("redirect body");
  buffer.Truncate(10);
  buffer.Append(" second");
  EXPECT_EQ(buffer.view(), "first page second");
  buffer.Truncate(100);  // longer than the buffer: nothing changes
  EXPECT_EQ(buffer.size(), 17u);
}

TEST(PageBufferTest, DiscardKeepsTheBytesAroundIt) {
  PageBuffer buffer;
  const std::string bytes = Piece(5 * kMiB, 7);
  buffer.Append(bytes);
  const std::size_t begin = 1000, end = 4 * kMiB + 123;
  buffer.Discard(begin, end);
  // The whole 2 MiB stretch inside went back; the bytes around are still there.
  std::vector<unsigned char> resident((4 * kMiB + 4095) / 4096);
  ASSERT_EQ(mincore(buffer.data(), 4 * kMiB, resident.data()), 0);
  EXPECT_TRUE(resident.front() & 1);
  EXPECT_FALSE(resident[2 * kMiB / 4096] & 1);
  EXPECT_FALSE(resident.back() & 1);
  EXPECT_TRUE(buffer.view().substr(0, begin) == std::string_view(bytes).substr(0, begin));
  EXPECT_TRUE(buffer.view().substr(end) == std::string_view(bytes).substr(end));
  buffer.Append("tail");
  EXPECT_EQ(buffer.view().substr(buffer.size() - 4), "tail");
}

TEST(PageBufferTest, MovesHandOverTheBytes) {
  PageBuffer first;
  first.Append("page");
  PageBuffer second(std::move(first));
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second.view(), "page");
  PageBuffer third;
  third.Append("old");
  third = std::move(second);
  EXPECT_EQ(third.view(), "page");
  third.Append(" more");
  EXPECT_EQ(third.view(), "page more");
}

// More than any system gives: refused, and the buffer is as it was.
TEST(PageBufferTest, ImpossibleRoomThrowsAndKeepsTheBuffer) {
  PageBuffer buffer;
  buffer.Append("kept");
  for (const std::size_t bytes :
       {std::numeric_limits<std::size_t>::max(), std::numeric_limits<std::size_t>::max() - 2,
        std::size_t{1} << 62}) {
    EXPECT_THROW(buffer.Reserve(bytes), std::bad_alloc) << bytes;
    EXPECT_EQ(buffer.view(), "kept");
  }
}

}  // namespace
}  // namespace quenlit
