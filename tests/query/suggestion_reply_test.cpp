#include "query/suggestion_reply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gbk_literal.h"

namespace quenlit {
namespace {

using testing::G;
using List = std::vector<std::string>;  // UTF-8

std::vector<Text> Ansi(const List& utf8) {
  std::vector<Text> list;
  for (const std::string& item : utf8) list.push_back(G(item));
  return list;
}

TEST(SuggestionReply, ReadsOnlyTheServiceShapes) {
  struct Case {
    const char* what;
    std::string replyUtf8;
    std::optional<List> expected;
    const char* keyword = nullptr;  // the reply's own "q"; none when null
  };
  const std::vector<Case> cases = {
      {"JSONP, bare keys",
       R"(window.baidu.sug({q:"百度",p:false,s:["百度知道","百度地图","百度"]});)",
       List{"百度知道", "百度地图", "百度"}, "百度"},
      {"JSONP, quoted keys, spaces, no semicolon",
       "\r\n window.baidu.sug( {\"q\" : \"a\", \"p\" : true, \"s\" : [ \"ab\" , \"ac\" ] } ) \n",
       List{"ab", "ac"}, "a"},
      {"JSON with g items",
       R"({"q":"a","p":false,"g":[{"type":"sug","sa":"s_1","q":"ab"},{"type":"sug","q":"ac"}],"slid":"1"})",
       List{"ab", "ac"}, "a"},
      {"g items without q are passed over",
       R"({"q":"a","g":[{"type":"direct"},{"q":"ab","extra":{"n":[1,2.5e3,null]}}]})", List{"ab"},
       "a"},
      {"a q that is no string is no keyword", R"({"q":1,"s":["x"]})", List{"x"}},
      {"s wins over g", R"({"g":[{"q":"from g"}],"s":["from s"]})", List{"from s"}},
      {"escapes",
       R"(window.baidu.sug({q:"x",p:false,s:["a\"b\\c\/d","\u767e\u5ea6","\ud83d\ude00x","\ud800y","\u0000z"]}))",
       List{"a\"b\\c/d", "百度", "?x", "?y", "?z"}, "x"},
      {"empty list", R"(window.baidu.sug({q:"zzz",p:false,s:[]});)", List{}, "zzz"},
      // Not the shape: no list.
      {"an HTML page", "<!DOCTYPE html><html><head><title>百度一下</title></head></html>",
       std::nullopt},
      {"a verification page with quotes",
       "<html><title>百度安全验证</title><script>var a=\"x\",b=\"y\";</script></html>",
       std::nullopt},
      {"other JSON", R"({"errno":212361,"msg":"spam user"})", std::nullopt},
      {"s that is not a list of strings", R"(window.baidu.sug({q:"a",s:["x",1]}))", std::nullopt},
      {"g that is not a list of objects", R"({"q":"a","g":["x"]})", std::nullopt},
      {"another callback", R"(jQuery123({q:"a",s:["x"]}))", std::nullopt},
      {"text after the call", R"(window.baidu.sug({s:["x"]});alert(1))", std::nullopt},
      {"unclosed call", R"(window.baidu.sug({s:["x"]})", std::nullopt},
      {"trailing comma", R"({"g":[{"q":"x"},]})", std::nullopt},
      {"raw line break in a string", "{\"s\":[\"a\nb\"]}", std::nullopt},
      {"unknown escape", R"({"s":["a\qb"]})", std::nullopt},
      {"bad unicode escape", R"({"s":["\u12g4"]})", std::nullopt},
      {"unterminated string", R"({"s":["abc)", std::nullopt},
      {"empty reply", "", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = ParseSuggestionReply(G(c.replyUtf8));
    if (!c.expected) {
      EXPECT_FALSE(got.has_value()) << c.what;
      continue;
    }
    ASSERT_TRUE(got.has_value()) << c.what;
    EXPECT_EQ(got->items, Ansi(*c.expected)) << c.what;
    EXPECT_EQ(got->keyword, c.keyword ? std::optional<Text>(G(c.keyword)) : std::nullopt) << c.what;
  }
}

TEST(SuggestionReply, ATrailByteThatLooksLikeABackslashIsNoEscape) {
  const Text item = "\x95\x5C";  // one code page 936 character ending in 0x5C
  EXPECT_EQ(ParseSuggestionReply("{\"s\":[\"" + item + "\",\"" + item + "\"]}")->items,
            (std::vector<Text>{item, item}));
}

TEST(SuggestionReply, IsBounded) {
  std::string huge = "{\"s\":[\"" + std::string(kMaxSuggestionReply, 'a') + "\"]}";
  EXPECT_FALSE(ParseSuggestionReply(huge).has_value());
  EXPECT_FALSE(ParseSuggestionResponse("HTTP/1.1 200 OK\r\n\r\n", huge).has_value());

  std::string deep = "{\"x\":" + std::string(1000, '[') + std::string(1000, ']') + ",\"s\":[]}";
  EXPECT_FALSE(ParseSuggestionReply(deep).has_value());
  std::string shallow = "{\"x\":[[[{\"y\":[1]}]]],\"s\":[\"ok\"]}";
  EXPECT_EQ(ParseSuggestionReply(shallow)->items, (std::vector<Text>{"ok"}));
}

TEST(SuggestionReply, RawRepliesAreDecodedByTheirCharset) {
  const std::string utf8 = R"(window.baidu.sug({q:"a",p:false,s:["百度知道"]});)";
  const struct {
    const char* header;
    std::string body;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Type: text/javascript; charset=utf-8\r\n\r\n", utf8},
      {"HTTP/1.1 200 OK\r\n\r\n", G(utf8)},  // nothing declared: code page 936
      {"HTTP/1.1 200 OK\r\nContent-Type: text/javascript; charset=GBK\r\n\r\n", G(utf8)},
  };
  for (const auto& c : cases) {
    const auto got = ParseSuggestionResponse(c.header, c.body);
    ASSERT_TRUE(got.has_value()) << c.header;
    EXPECT_EQ(got->items, Ansi({"百度知道"})) << c.header;
  }
}

}  // namespace
}  // namespace quenlit
