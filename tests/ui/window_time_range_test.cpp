// The time range box: enabled for the source whose row says how, and its
// range carried in the search address from there.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "ui/window_fixture.h"

namespace quenlit {
namespace {

using test::Q;

class WindowTimeRangeTest : public test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    server_.http().Get("/s", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      targets_.push_back(req.target);
      res.set_content("<html></html>", "text/html");
    });
    server_.http().Get("/seg/su", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("[]", "text/javascript");
    });
    OpenWindow();
  }

  std::string LastTarget() {
    std::lock_guard lock(mutex_);
    return targets_.empty() ? std::string() : targets_.back();
  }

  std::vector<std::string> targets_;  // guarded by mutex_
};

TEST_F(WindowTimeRangeTest, OnlyTheSourceWithARangeFormEnablesTheBox) {
  ASSERT_EQ(C().timeCombo->count(), 5);
  EXPECT_EQ(C().timeCombo->itemText(0), Q("时间不限"));
  EXPECT_EQ(C().timeCombo->itemText(4), Q("一年内"));
  const int sources = static_cast<int>(window_->Sources().size());
  for (int source = 0; source < sources; ++source) {
    C().sourceCombo->setCurrentIndex(source);
    EXPECT_EQ(C().timeCombo->isEnabled(), !window_->Sources()[source].timeRange.empty()) << source;
  }
  EXPECT_TRUE(C().timeCombo->isEnabled());  // the last, the web search, has one
  // "全部来源": only when every source has one, as the command line's --time.
  C().sourceCombo->setCurrentIndex(sources);
  EXPECT_FALSE(C().timeCombo->isEnabled());
}

TEST_F(WindowTimeRangeTest, TheChosenRangeGoesIntoTheAddress) {
  C().sourceCombo->setCurrentIndex(4);
  C().pageRadios[0]->click();
  struct Case {
    int span;
    long long seconds;  // 0: no range in the address
  };
  for (const Case& c : {Case{0, 0}, Case{2, 7 * 86400LL}, Case{4, 365 * 86400LL}}) {
    C().timeCombo->setCurrentIndex(c.span);
    C().keywordBox->setText("k");
    QTest::keyClick(C().keywordBox, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->Query().Running(); }, 10000));
    const std::string target = LastTarget();
    std::smatch range;
    const bool found = std::regex_search(
        target, range, std::regex("&gpc=stf%3D([0-9]+)%2C([0-9]+)%7Cstftype%3D1"));
    EXPECT_EQ(found, c.seconds != 0) << target;
    if (found) {
      EXPECT_EQ(std::stoll(range[2]) - std::stoll(range[1]), c.seconds) << target;
    }
  }
}

}  // namespace
}  // namespace quenlit
