#pragma once
// The window against a loopback HTTPS server standing in for the
// questions-and-answers site: two result pages, a web search page of today's
// shapes, and keywords that make the server fail, stall or hold its reply.

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/qt/qt_text.h"
#include "text/encoding.h"
#include "ui/opening_state.h"
#include "ui/window_fixture.h"

namespace quenlit::test {

inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Two result pages of the questions-and-answers source, code page 936.
constexpr const char* kPage1 =
    "<dl><dt><a href=\"https://HOST/question/111.html?fr=iks\" "
    "class=\"ti\"><em>手机</em>&nbsp;套怎么选</a></dt>\n"
    "<dd><i>答：</i>选<em>手机</em>套要看材质和{尺寸}</dd></dl>\n"
    "<dl><dt><a href=\"https://HOST/question/222.html?fr=iks\" "
    "class=\"ti\">旧<em>手机</em>回收价格</a></dt>\n"
    "<dd><i>答：</i>可以去<em>官方</em>回收</dd></dl>\n";
constexpr const char* kPage2 =
    "<dl><dt><a href=\"https://HOST/question/333.html?fr=iks\" class=\"ti\">第三个问题</a></dt>\n"
    "<dd><i>答：</i>第三个回答</dd></dl>\n";

// A web search page of today's shapes, which its patterns do not match:
// a card with its target, an organic result, a card of the 2026 shape.
constexpr const char* kWebPage =
    "<html><body><div class=\"result-op c-container\" mu=\"https://docs.example.com/hello\">"
    "<h3 class=\"t\"><a href=\"http://HOST/link?url=A\"><em>Hello</em> 文档</a></h3>"
    "<div class=\"c-abstract\">用法</div></div>\n"
    "<div class=\"result c-container\"><h3 class=\"t\"><a href=\"http://HOST/link?url=B\">"
    "第二条</a></h3><div class=\"c-abstract\">摘要</div></div>\n"
    "<div class=\"c-container\" tpl=\"www_index\"><div class=\"cosc-title_1\">"
    "<a href=\"http://HOST/link?url=C\">第三条</a></div>"
    "<span class=\"summary-text_2\">新样式</span></div></body></html>";

// Each fragment of a pane's document: its text and whether it is red.
inline std::vector<std::pair<QString, bool>> Fragments(const QTextEdit& pane) {
  std::vector<std::pair<QString, bool>> fragments;
  const QTextBlock block = pane.document()->begin();
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextCharFormat format = it.fragment().charFormat();
    // Red, in the shade the pane's base needs.
    const bool red = format.foreground().style() != Qt::NoBrush &&
                     format.foreground().color().hsvHue() == 0 &&
                     format.foreground().color().hsvSaturation() > 100;
    if (!it.fragment().text().isEmpty()) fragments.emplace_back(it.fragment().text(), red);
  }
  return fragments;
}

class WindowQueryTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    server_.http().Get("/search", [this](const httplib::Request& req, httplib::Response& res) {
      if (req.get_param_value("word") == "huge") {
        // One result whose title and abstract are a megabyte each.
        const std::string mega(1'000'000, 'x');
        res.set_content("<dl><dt><a href=\"https://h/question/1.html?fr=iks\" class=\"ti\">" +
                            mega + "</a></dt>\n<dd><i>" + Utf8ToAnsi("答：") + "</i>" + mega +
                            "</dd></dl>\n",
                        "text/html");
        return;
      }
      if (req.get_param_value("word") == "large") {
        res.set_content(std::string(100 * 1024, 'x'), "text/html");
        return;
      }
      if (req.get_param_value("word") == "verify") {
        res.status = 302;
        res.set_header("Location", "https://" + verificationHost_ + "/static/captcha/tuxing.html");
        return;
      }
      if (req.get_param_value("word") == "none") {
        res.set_content("<html>nothing here</html>", "text/html");
        return;
      }
      if (req.get_param_value("word") == "slow") {
        {
          std::lock_guard lock(mutex_);
          slowArrived_ = true;
        }
        HoldReply();
      }
      const bool second = req.has_param("pn") && req.get_param_value("pn", 1) == "10";
      if (second && req.get_param_value("word") == "stall") {
        {
          std::lock_guard lock(mutex_);
          stallArrived_ = true;
        }
        HoldReply();
      }
      res.set_content(Replaced(Utf8ToAnsi(second ? kPage2 : kPage1), "HOST", host_), "text/html");
    });
    server_.http().Get("/s", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(Replaced(kWebPage, "HOST", host_), "text/html; charset=utf-8");
    });
    server_.http().Get("/seg/su", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("[]", "text/javascript");
    });
    // The loopback server under another name stands in for a verification host.
    verificationHost_ = "localhost:" + std::to_string(server_.port());
    hosts_.VerificationHosts = {verificationHost_};
    OpenWindow();
    window_->RowActions().SetAddressOpener([this](const QUrl& url) { opened_.push_back(url); });
  }

  Text Pane(int pane) { return ToText((pane == 0 ? C().statePane : C().progressPane)->text()); }

  // Waits until the server has set `flag` (one of the arrival flags below).
  bool Arrives(const bool& flag) {
    return QTest::qWaitFor(
        [&] {
          std::lock_guard lock(mutex_);
          return flag;
        },
        10000);
  }
  bool StallArrives() { return Arrives(stallArrived_); }

  void PickAnswersSource() {
    C().sourceCombo->setFocus();
    QTest::keyClick(C().sourceCombo, Qt::Key_Down);  // the user picks item 1
    ASSERT_EQ(C().sourceCombo->currentIndex(), 1);
  }

  std::string verificationHost_;
  std::vector<QUrl> opened_;
  bool slowArrived_ = false;
  bool stallArrived_ = false;
};

}  // namespace quenlit::test
