/*
 * Gives BrowserOpener a mix of addresses with a recording callback as its opener, so which ones
 * get through is read from the list instead of a real browser.
 */
#include "platform/qt/browser_opener.h"

#include <gtest/gtest.h>

#include <vector>

#include "text/encoding.h"

namespace quenlit {
namespace {

TEST(BrowserOpener, OpensOnlyWebAddresses) {
  BrowserOpener browser;
  std::vector<QUrl> opened;
  browser.SetOpener([&](const QUrl& url) { opened.push_back(url); });
  for (const char* address :
       {"https://example.test/view/1.html", "HTTP://example.test/a?b=c", "file:///etc/passwd",
        "javascript:alert(1)", "", "https://", "/relative", "https://ex ample.test/"}) {
    browser.Open(address);
  }
  browser.Open(Utf8ToAnsi("https://example.test/s?wd=手机"));
  // The first two literals and the ANSI address pass; the other six are dropped.
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], QUrl("https://example.test/view/1.html"));
  EXPECT_EQ(opened[1].scheme(), "http");
  EXPECT_EQ(opened[2].query(QUrl::FullyDecoded), QString::fromUtf8("wd=手机"));
}

}  // namespace
}  // namespace quenlit
