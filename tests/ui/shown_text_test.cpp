#include "ui/shown_text.h"

#include <gtest/gtest.h>

#include <string>

#include "text/encoding.h"

namespace quenlit {
namespace {

TEST(ShownText, LongTextsAreCutOnACharacterWithAnEllipsis) {
  const Text ellipsis = Utf8ToAnsi("…");
  const Text two = Utf8ToAnsi("字");  // two bytes
  const struct {
    const char* name;
    Text text;
    bool colourMarked;
    Text shown;
  } cases[] = {
      {"short", "abc", false, "abc"},
      {"exactly the limit", Text(4096, 'a'), false, Text(4096, 'a')},
      {"one byte over", Text(4097, 'a'), false, Text(4096, 'a') + ellipsis},
      {"a character across the limit", Text(4095, 'a') + two + "b", false,
       Text(4095, 'a') + ellipsis},
      {"characters up to the limit",
       [&] {
         Text text;
         for (int i = 0; i < 3000; ++i) text += two;
         return text;
       }(),
       false,
       [&] {
         Text text;
         for (int i = 0; i < 2048; ++i) text += two;
         return text + ellipsis;
       }()},
      {"a colour mark cut from its colour", Text(4095, 'a') + "#6" + Text(10, 'b'), true,
       Text(4095, 'a') + ellipsis},
      {"a plain '#' stays", Text(4095, 'a') + "#6" + Text(10, 'b'), false,
       Text(4095, 'a') + "#" + ellipsis},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownText(c.text, c.colourMarked), c.shown) << c.name;
}

}  // namespace
}  // namespace quenlit
