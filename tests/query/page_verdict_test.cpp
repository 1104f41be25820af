/*
 * Feeds hand-built responses to ClassifyPage and checks the verdict: blocked, not fetched or
 * fetched, with its reason, body size and failure flag. One table holds refusals, failed transfers
 * and near misses, and a single loop runs it against the default verification hosts. Two further
 * tests check the host named in the verdict and a host list given by the caller. Nothing here
 * touches the network, and no response is shared between tests.
 */
#include "query/page_verdict.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gbk_literal.h"
#include "query/site_hosts.h"
#include "text/escaped.h"

namespace quenlit {
namespace {

using testing::Escaped;
using testing::G;

// The address asked for in the table's cases. Most of them leave the final address empty, so this
// is then the only address the response carries.
constexpr const char* kAsk = "https://zhidao.baidu.com/search?word=x";

// A page titled `title` holding `content`, padded with a filler result to at
// least `size` bytes.
std::string Page(std::string_view title, std::string_view content, std::size_t size = 0) {
  // The page declares utf-8 even in the cases that pass the whole page through G, so there the
  // declaration disagrees with the bytes, which are in code page 936.
  std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" +
                     std::string(title) + "</title></head><body>" + std::string(content);
  while (page.size() < size) page += "<div class=\"result\">result text</div>\n";
  // The closing tags come after the padding, so a padded page ends slightly above `size`. With
  // `size` 0 no filler is added and the page stays short.
  return page + "</body></html>";
}

// One response and the verdict expected for it. The table fills the fields by position, so
// reordering or inserting a field here means changing every row.
struct Case {
  // Printed with a failed check, since all cases run inside one test.
  const char* what;
  // The first is where a followed redirect ended, the second the target of a redirect that was not
  // followed. No case fills in both.
  std::string finalAddress, location;
  // 0 where the transfer failed before any status arrived.
  long status;
  // Can be set beside a real status: the 429 and one of the 200 cases have a status and a cut-off
  // body.
  bool failed;
  std::string failureReason;  // code page 936
  std::string body;
  // A status can outrank a failed transfer: 429 with a cut-off body is blocked, while 200 with a
  // cut-off body is not fetched.
  PageVerdictKind kind;
  // Empty for each fetched case. Otherwise it holds the matched host, title or phrase, the HTTP
  // status, or the transfer's own failure text.
  std::string reason;  // code page 936
};

using enum PageVerdictKind;

// Many refusals are paired with a near miss that differs in one property, such as page length, the
// exact title or the exact host. A changed rule should keep both sides of its pair passing.
std::vector<Case> Cases() {
  // Used twice: alone it is a blocked page, but with one paragraph of content after it the page
  // counts as fetched.
  const std::string reload =
      "<script>\n  location.replace(location.href.replace('https://', 'http://'));\n</script>\n";
  // Length matters for some signs and not for others. The verification title blocks even on a page
  // of 30000 bytes, while the network warning as a title blocks a short page but not one of 70000.
  // A 12000-byte inline script does not make a page long, since its short visible text is still
  // judged.
  return {
      // Refusals, where peers trust them.
      {"redirect to the captcha host, not followed", "",
       "https://wappass.baidu.com/static/captcha/tuxing.html?ak=1", 302, false, "", "", kBlocked,
       "wappass.baidu.com"},
      {"followed to the second verification host", "https://seccaptcha.baidu.com/v1/?x=1", "", 200,
       false, "", Page("", "", 20000), kBlocked, "seccaptcha.baidu.com"},
      {"verification title on a long UTF-8 page", "", "", 200, false, "",
       Page("百度安全验证", "", 30000), kBlocked, G("百度安全验证")},
      {"login title with spaces, code page 936", "", "", 200, false, "",
       G(Page("\n  登录百度账号  ", "")), kBlocked, G("登录百度账号")},
      {"checking title", "", "", 200, false, "", Page("正在进行安全检测...", ""), kBlocked,
       G("正在进行安全检测...")},
      {"short page: network phrase", "", "", 200, false, "",
       Page("", "<p>网络不给力，请稍后重试</p>"), kBlocked, G("网络不给力，请稍后重试")},
      {"short page: finish the check", "", "", 200, false, "", Page("", "请完成下方验证后继续操作"),
       kBlocked, G("请完成下方验证后继续操作")},
      {"short page in code page 936: too frequent", "", "", 200, false, "",
       G(Page("提示", "访问过于频繁")), kBlocked, G("访问过于频繁")},
      {"tiny page that re-loads itself over http", "", "", 200, false, "", reload, kBlocked,
       G("页面要求改用 http 重新载入")},
      {"JSON: spam user", "", "", 200, false, "", R"( {"errno":-1,"errmsg":"spam user"})", kBlocked,
       G("spam user")},
      {"JSON: refusal number", "", "", 200, false, "", R"({"errno":212361,"data":[]})", kBlocked,
       "212361"},
      {"JSON: anti flag", "", "", 200, false, "", R"({"data":{"antiFlag" : 1}})", kBlocked,
       "antiFlag"},
      {"403", "", "", 403, false, "", Page("百度知道", "x"), kBlocked, "HTTP 403"},
      {"429 with a cut-off body", "", "", 429, true, G("响应不完整"), "", kBlocked, "HTTP 429"},
      // Read as a browser shows them.
      {"verification title then the site's name", "", "", 200, false, "",
       Page("百度安全验证 - 百度", "", 30000), kBlocked, G("百度安全验证")},
      {"verification title between no-break spaces", "", "", 200, false, "",
       Page("&nbsp;百度安全验证&nbsp;", ""), kBlocked, G("百度安全验证")},
      {"verification title after U+3000, code page 936", "", "", 200, false, "",
       G(Page("\u3000百度安全验证", "")), kBlocked, G("百度安全验证")},
      {"verification title as character references", "", "", 200, false, "",
       Page("&#30334;&#x5EA6;安全验证", ""), kBlocked, G("百度安全验证")},
      {"warning phrase with an ASCII comma", "", "", 200, false, "",
       Page("", "<p>网络不给力, 请稍后重试</p>"), kBlocked, G("网络不给力，请稍后重试")},
      {"block page over 8 kB of inline script", "", "", 200, false, "",
       Page("", "<p>请完成下方验证后继续操作</p><script>" + std::string(12000, ';') + "</script>"),
       kBlocked, G("请完成下方验证后继续操作")},
      {"captcha host with the default port", "", "https://wappass.baidu.com:443/static/captcha",
       302, false, "", "", kBlocked, "wappass.baidu.com"},
      {"captcha host with userinfo, capitals and a trailing dot", "",
       "https://user:pw@WAPPASS.baidu.com./static/captcha", 302, false, "", "", kBlocked,
       "wappass.baidu.com"},
      {"short page whose script goes to the captcha host", "", "", 200, false, "",
       "<script>location.href = \"https://wappass.baidu.com/static/captcha/tuxing.html?ak=1\";"
       "</script>",
       kBlocked, "wappass.baidu.com"},
      {"short page whose window.location goes to the second host", "", "", 200, false, "",
       Page("", "<script>window.location = '//seccaptcha.baidu.com/v1/?x=1'</script>"), kBlocked,
       "seccaptcha.baidu.com"},
      {"short page refreshing to the captcha host", "", "", 200, false, "",
       "<meta http-equiv=\"refresh\" content=\"0;URL='https://wappass.baidu.com:443/x'\">",
       kBlocked, "wappass.baidu.com"},
      {"short page titled as the network warning", "", "", 200, false, "",
       Page("网络不给力", "<div>...</div>"), kBlocked, G("网络不给力")},
      // Transfers that failed.
      {"time-out", "", "", 0, true, G("连接超时"), "", kNotFetched, G("连接超时")},
      {"failure without a reason", "", "", 0, true, "", "", kNotFetched, G("传输失败")},
      {"body cut off after 200", "", "", 200, true, G("响应不完整"), Page("百度知道", "x"),
       kNotFetched, G("响应不完整")},
      {"503", "", "", 503, false, "", "busy", kNotFetched, "HTTP 503"},
      {"redirect elsewhere, not followed", "", "https://zhidao.baidu.com/other", 302, false, "", "",
       kNotFetched, "HTTP 302"},
      // Near misses that must stay fetched.
      {"result page quoting the title in a result", "", "", 200, false, "",
       Page("百度知道搜索_百度安全验证", "<a>百度安全验证</a><p>出现安全验证怎么办？</p>"),
       kFetched, ""},
      {"long page with a warning phrase in a result", "", "", 200, false, "",
       Page("百度知道搜索", "<p>提示访问过于频繁，网络不给力，请稍后重试</p>", 20000), kFetched,
       ""},
      {"long JSON with refusal words", "", "", 200, false, "",
       R"({"q":"spam user 212361","r":")" + std::string(9000, 'x') + "\"}", kFetched, ""},
      {"long JSON with an anti flag", "", "", 200, false, "",
       R"({"antiFlag":1,"r":")" + std::string(9000, 'x') + "\"}", kFetched, ""},
      {"JSON numbers that only contain the code", "", "", 200, false, "",
       R"({"id":2123610,"antiFlag":0,"n":"antiFlag","m":{"antiFlag":10}})", kFetched, ""},
      {"HTML page with the code in it", "", "", 200, false, "", Page("x", "212361 spam user"),
       kFetched, ""},
      {"re-load script beside real content", "", "", 200, false, "", reload + "<p>结果</p>",
       kFetched, ""},
      {"verification host only in the query", "https://zhidao.baidu.com/s?u=wappass.baidu.com", "",
       200, false, "", Page("百度知道", "x"), kFetched, ""},
      {"element that is not a title", "", "", 200, false, "",
       "<titlebar>百度安全验证</titlebar>" + std::string(9000, ' '), kFetched, ""},
      {"empty 200", "", "", 200, false, "", "", kFetched, ""},
      {"title inside a script before the real one", "", "", 200, false, "",
       "<html><head><script>var t = '<title>百度安全验证</title>';</script><!-- <title>"
       "百度安全验证</title> --><title>百度知道</title></head><body>x</body></html>",
       kFetched, ""},
      {"short results page mentioning the frequency warning", "", "", 200, false, "",
       Page("百度知道搜索",
            [] {
              // Builds a results page that is short, under 2 kB, yet fetched: the warning phrase
              // occurs only inside ordinary results, so neither the phrase nor the small size may
              // be enough to block it.
              std::string results;
              for (int i = 0; i < 6; ++i) {
                results +=
                    "<div class=\"result\"><h3>登录时提示访问过于频繁怎么办</h3><p>稍等几分钟再"
                    "试，或者换一个网络环境后重新登录，一般就可以恢复正常了。</p></div>";
              }
              return results;
            }()),
       kFetched, ""},
      {"verification title as the start of a question", "", "", 200, false, "",
       Page("百度安全验证怎么关闭_百度知道", "", 30000), kFetched, ""},
      {"look-alike captcha host", "", "https://wappass.baidu.com.example.org/x", 302, false, "", "",
       kNotFetched, "HTTP 302"},
      {"captcha host as userinfo only", "", "https://wappass.baidu.com@example.org/x", 302, false,
       "", "", kNotFetched, "HTTP 302"},
      {"short page whose script goes to another host", "", "", 200, false, "",
       "<script>location.replace(\"https://zhidao.baidu.com/question/1.html\")</script>", kFetched,
       ""},
      {"long page whose script names the captcha host", "", "", 200, false, "",
       Page("百度知道", "<script>location.href='https://wappass.baidu.com/'</script>", 70000),
       kFetched, ""},
      {"long page titled as the network warning", "", "", 200, false, "",
       Page("网络不给力", "", 70000), kFetched, ""},
  };
}

TEST(PageVerdict, ClassifiesEachShape) {
  // The checks are EXPECTs, so a failing case does not hide the ones after it.
  for (const Case& c : Cases()) {
    // Made anew for each case, so no field carries over from the case before.
    PageResponse page;
    page.address = kAsk;
    page.finalAddress = c.finalAddress;
    page.redirectLocation = c.location;
    page.status = c.status;
    page.transferFailed = c.failed;
    page.failureReason = c.failureReason;
    page.body = c.body;
    // The default host list, which the look-alike and userinfo cases are measured against.
    const PageVerdict verdict = ClassifyPage(page, SiteHosts().VerificationHosts);
    EXPECT_EQ(verdict.kind, c.kind) << c.what;
    // The reason is in code page 936, so it is printed escaped to keep the message readable.
    EXPECT_EQ(verdict.reason, c.reason) << c.what << ": " << Escaped(verdict.reason);
    // The size is that of the body as received, whatever the verdict, and 0 for an empty one.
    EXPECT_EQ(verdict.bodyBytes, c.body.size()) << c.what;
    // The flag survives only in a not-fetched verdict. The time-out keeps it; the 429 case loses
    // it because it is blocked; the 503 case never had it, as its transfer succeeded.
    EXPECT_EQ(verdict.transferFailed, c.kind == kNotFetched && c.failed) << c.what;
  }
}

TEST(PageVerdict, NamesTheHostThePageCameFrom) {
  PageResponse page;
  // With no final address the host is taken from here, put in lower case and with its port kept.
  page.address = "https://Zhidao.Baidu.com:8443/search?word=x";
  page.transferFailed = true;
  EXPECT_EQ(ClassifyPage(page, SiteHosts().VerificationHosts).host, "zhidao.baidu.com:8443");
  // Set on the same response after the first check: once present, the final address takes over
  // from the one asked for.
  page.finalAddress = "https://www.baidu.com/after";
  EXPECT_EQ(ClassifyPage(page, SiteHosts().VerificationHosts).host, "www.baidu.com");
}

TEST(PageVerdict, VerificationHostsCanBeGiven) {
  // An entry may carry a port, which then has to match the one in the redirect's address.
  const std::vector<std::string> hosts = {"localhost:9443"};
  PageResponse page;
  // The same port as the given host but another host name, so only the redirect's target can match
  // the list.
  page.address = "https://127.0.0.1:9443/search?word=x";
  page.status = 302;
  page.redirectLocation = "https://localhost:9443/static/captcha/";
  EXPECT_EQ(ClassifyPage(page, hosts).kind, kBlocked);
  // The same response against the default list is just a redirect that was not followed.
  EXPECT_EQ(ClassifyPage(page, SiteHosts().VerificationHosts).kind, kNotFetched)
      << "the default hosts are the real ones";
}

}  // namespace
}  // namespace quenlit
