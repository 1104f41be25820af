#include "query/link_target.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/escaped.h"

namespace quenlit {
namespace {

using testing::Escaped;

TEST(LinkTarget, TakesTheAddressTheLinkPageNames) {
  struct Case {
    const char* what;
    std::string body, target;
  };
  const std::string big(kMaxLinkTarget, 'a');
  const std::vector<Case> cases = {
      {"the real shape: script, then meta in noscript",
       R"(<script>window.location.replace("http://www.example.com/a?b=1")</script>)"
       R"(<noscript><META http-equiv="refresh" content="0;URL='http://www.example.com/a?b=1'">)"
       "</noscript>",
       "http://www.example.com/a?b=1"},
      {"location.replace without window, single quotes, spaces",
       "<script>location.replace ( 'https://a.example/x' );</script>", "https://a.example/x"},
      {"location.href", "<script>window.location.href = \"https://b.example/\";</script>",
       "https://b.example/"},
      {"script escapes",
       R"(<script>location.href="https:\/\/c.example\/p?q=1\x26r=\u0032";</script>)",
       "https://c.example/p?q=1&r=2"},
      {"non-ASCII escapes are percent-encoded",
       R"(<script>location.href="https://d.example/\u767e\ud83d\ude00\u{e9}"</script>)",
       "https://d.example/%E7%99%BE%F0%9F%98%80%C3%A9"},
      {"meta alone, quotes left out, any case",
       R"(<meta HTTP-EQUIV=Refresh CONTENT="0; url=https://e.example/?a=1&amp;b=2">)",
       "https://e.example/?a=1&b=2"},
      {"meta with double quotes inside single",
       R"(<meta http-equiv='refresh' content='3;URL="https://f.example/"'>)", "https://f.example/"},
      {"the earlier of meta and script wins",
       R"(<meta http-equiv="refresh" content="0;URL=https://first.example/">)"
       R"(<script>location.replace("https://second.example/")</script>)",
       "https://first.example/"},
      {"a script named target is returned unchecked for the opener to refuse",
       R"js(<script>location.replace("javascript:alert(1)")</script>)js", "javascript:alert(1)"},
      // Nothing to take.
      {"the self re-loading script is no target",
       R"(<script>location.replace(location.href.replace("https://","http://"))</script>)", ""},
      {"a comparison is no assignment", R"(<script>if (location.href == "x") {}</script>)", ""},
      {"window.location assigned", R"(<script>window.location = 'https://l.example/';</script>)",
       "https://l.example/"},
      {"location assigned", R"(<script>location="https://m.example/"</script>)",
       "https://m.example/"},
      {"another name ending in location", R"(<script>mylocation = "https://n.example/"</script>)",
       ""},
      {"location compared", R"(<script>if (location == "https://o.example/") {}</script>)", ""},
      {"a meta that is not a refresh", R"(<meta name="x" content="0;URL=https://g.example/">)", ""},
      {"a refresh without an address", R"(<meta http-equiv="refresh" content="5">)", ""},
      {"unterminated string", "<script>location.href=\"https://h.example/", ""},
      {"string broken by a line", "<script>location.href=\"https://h.\nexample/\"</script>", ""},
      {"escaped control character", R"(<script>location.href="https://i.example/\n"</script>)", ""},
      {"lone surrogate", R"(<script>location.href="https://j.example/\ud800"</script>)", ""},
      {"short hex escape at the end", R"(<script>location.href="\u12)", ""},
      {"code point past Unicode", R"(<script>location.href="\u{110000}"</script>)", ""},
      {"empty target", R"(<script>location.replace("")</script>)", ""},
      {"too long", "<script>location.href=\"https://k.example/" + big + "\"</script>", ""},
      {"an ordinary page", "<html><body><a href=\"https://l.example/\">x</a></body></html>", ""},
      {"empty body", "", ""},
  };
  for (const Case& c : cases) {
    const Text got = LinkTargetFromBody(c.body);
    EXPECT_EQ(got, c.target) << c.what << ": " << Escaped(got);
  }
}

TEST(LinkTarget, HostileBodiesEndQuietly) {
  std::string many;
  for (int i = 0; i < 20000; ++i)
    many += "location.replace(location.href=<meta http-equiv=refresh ";
  EXPECT_EQ(LinkTargetFromBody(many), "");
  EXPECT_EQ(LinkTargetFromBody(std::string(1 << 20, '\\')), "");
  EXPECT_EQ(LinkTargetFromBody("location.replace(\"\\"), "");
  EXPECT_EQ(LinkTargetFromBody("location.href='\\u{"), "");
}

}  // namespace
}  // namespace quenlit
