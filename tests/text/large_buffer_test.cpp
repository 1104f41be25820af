#include "text/large_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace quenlit {
namespace {

// The room is there and what the text held is kept, whether the buffer is
// small, just past a huge page, or many of them; writing all of it works.
TEST(LargeBufferTest, ReservesAndKeepsTheText) {
  for (const std::size_t bytes :
       {std::size_t{16}, std::size_t{(2 << 20) + 1}, std::size_t{9} << 20}) {
    std::string text = "<html>";
    ReserveLarge(text, bytes);
    EXPECT_GE(text.capacity(), bytes);
    EXPECT_EQ(text, "<html>");
    const char* data = text.data();
    text.append(bytes - text.size(), 'x');
    EXPECT_EQ(text.data(), data) << "filling the room moved the text";
    EXPECT_EQ(text.size(), bytes);
    EXPECT_EQ(text.back(), 'x');
  }
}

}  // namespace
}  // namespace quenlit
