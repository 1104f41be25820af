// "全部来源" in the window against the fixture sites: every source at once,
// rows merged in source order under a source column, a blocked source named
// in pane 1, the merged list saved, continued and stopped.

#include <gtest/gtest.h>

#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "fixture_sites.h"
#include "ui/main_window.h"
#include "ui/opening_state.h"

namespace quenlit {
namespace {

QString Q(const char* utf8) {
  return QString::fromUtf8(utf8);
}

const std::vector<std::string> kAllButAnswers = {"百度经验", "百度百科", "百度文库", "百度一下"};

class WindowAllSourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<MainWindow>(sites_.hosts());
    window_->SetClosePrompt([](QWidget&) { return true; });
    window_->RowActions().SetAddressOpener([this](const QUrl& url) { opened_.push_back(url); });
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  const WindowControls& C() const { return window_->Widgets(); }

  // Picks "全部来源" (the last entry), one page, and starts `keyword`.
  void StartAll(const char* keyword) {
    QComboBox& box = *C().sourceCombo;
    box.setCurrentIndex(box.count() - 1);
    ASSERT_EQ(box.currentText(), Q(kAllSourcesItem));
    C().pageRadios[0]->click();
    C().keywordBox->setText(Q(keyword));
    QTest::mouseClick(C().queryButton, Qt::LeftButton);
    ASSERT_TRUE(window_->Query().Running());
  }

  void WaitForEnd() {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->Query().Running(); }, 15000));
  }

  // Each row's source column, in list order.
  std::vector<std::string> RowSources() const {
    std::vector<std::string> names;
    for (int i = 0; i < C().resultList->topLevelItemCount(); ++i) {
      names.push_back(C().resultList->topLevelItem(i)->text(kSourceColumn).toStdString());
    }
    return names;
  }

  // The sources in the order their blocks follow each other.
  static std::vector<std::string> Blocks(const std::vector<std::string>& names) {
    std::vector<std::string> blocks;
    for (const std::string& name : names) {
      if (blocks.empty() || blocks.back() != name) blocks.push_back(name);
    }
    return blocks;
  }

  std::string Pane(int pane) const {
    return (pane == 0 ? C().statePane : C().progressPane)->text().toStdString();
  }

  std::atomic<bool> release_ = false;  // outlives the server's handlers
  test::FixtureSites sites_;
  std::unique_ptr<MainWindow> window_;
  std::vector<QUrl> opened_;
};

TEST_F(WindowAllSourcesTest, OneBlockedSourceIsNamedAndTheOtherFourListed) {
  sites_.AnswerPage(1, 1,
                    [](const httplib::Request&, httplib::Response& res) { res.status = 403; });
  StartAll("手机");
  WaitForEnd();
  EXPECT_EQ(Pane(0), "状态：完成");
  const std::vector<std::string> names = RowSources();
  EXPECT_EQ(Blocks(names), kAllButAnswers);
  EXPECT_FALSE(C().resultList->isColumnHidden(kSourceColumn));
  EXPECT_EQ(C().resultList->headerItem()->text(kSourceColumn), Q("来源"));
  EXPECT_EQ(C().resultList->header()->visualIndex(kSourceColumn), 0);
  EXPECT_TRUE(Pane(1).starts_with("百度知道：查询失败，站点要求安全验证")) << Pane(1);
  EXPECT_TRUE(Pane(1).ends_with("，共列出" + std::to_string(names.size()) + "条结果")) << Pane(1);
  EXPECT_EQ(window_->Query().SelectedRow(), 1);
  EXPECT_NE(C().questionPane->toPlainText(), Q("问题："));

  // Saved with each row's source, as the command line's --json has it.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath("all.json");
  window_->SetSavePrompt([&](QWidget&) { return path; });
  QTest::keyClick(window_.get(), Qt::Key_S, Qt::ControlModifier);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << Pane(1);
  const std::regex field(R"re(^\{"row": ([0-9]+), "source": "([^"]+)", "title": )re");
  std::vector<std::string> saved;
  while (!file.atEnd()) {
    const std::string line = file.readLine().toStdString();
    std::smatch match;
    ASSERT_TRUE(std::regex_search(line, match, field)) << line;
    EXPECT_EQ(match[1], std::to_string(saved.size()));
    saved.push_back(match[2]);
  }
  EXPECT_EQ(saved, names);

  // The web search's row opens where its link leads: each row keeps its
  // source's way of opening.
  const auto web = std::find(names.begin(), names.end(), "百度一下");
  ASSERT_NE(web, names.end());
  C().resultList->setCurrentItem(
      C().resultList->topLevelItem(static_cast<int>(web - names.begin())));
  QTest::mouseClick(C().viewOriginalButton, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !opened_.empty(); }, 10000));
  EXPECT_EQ(opened_[0].toString(), Q("https://www.example.com/shouji-ke"));

  // One source again: no source column.
  C().sourceCombo->setCurrentIndex(0);
  QTest::mouseClick(C().queryButton, Qt::LeftButton);
  WaitForEnd();
  EXPECT_GT(C().resultList->topLevelItemCount(), 0);
  EXPECT_TRUE(C().resultList->isColumnHidden(kSourceColumn));
}

// A further group: each source's next page goes in after its own rows, and
// the row shown stays the one shown.
TEST_F(WindowAllSourcesTest, MoreAddsEachSourcesRowsAtItsPlace) {
  StartAll("手机");
  WaitForEnd();
  const int before = C().resultList->topLevelItemCount();
  QTreeWidgetItem* last = C().resultList->topLevelItem(before - 1);
  C().resultList->setCurrentItem(last);
  const std::string shown = C().questionPane->toPlainText().toStdString();

  C().moreButton->click();
  WaitForEnd();
  const std::vector<std::string> names = RowSources();
  EXPECT_GT(static_cast<int>(names.size()), before);  // two sources have a second page
  EXPECT_EQ(Blocks(names),
            (std::vector<std::string>{"百度经验", "百度知道", "百度百科", "百度文库", "百度一下"}));
  EXPECT_EQ(C().resultList->currentItem(), last);
  EXPECT_EQ(window_->Query().SelectedRow(), C().resultList->indexOfTopLevelItem(last) + 1);
  EXPECT_EQ(C().questionPane->toPlainText().toStdString(), shown);
  EXPECT_TRUE(Pane(1).ends_with("，共列出" + std::to_string(names.size()) + "条结果")) << Pane(1);
}

// Stop while every source is under way: all of them stop, nothing they had
// under way arrives later, and the next query runs.
TEST_F(WindowAllSourcesTest, StopStopsEverySource) {
  sites_.HoldPages();
  StartAll("手机");
  ASSERT_TRUE(QTest::qWaitFor([&] { return sites_.SearchTargets().size() == 5; }, 10000));
  QTest::keyClick(C().keywordBox, Qt::Key_Escape);
  EXPECT_FALSE(window_->Query().Running());
  EXPECT_EQ(Pane(0), "状态：已取消");
  EXPECT_EQ(Pane(1), "查询已停止");
  EXPECT_TRUE(C().queryButton->isEnabled());
  EXPECT_FALSE(C().moreButton->isEnabled());  // nothing listed to continue
  sites_.Release();
  QTest::qWait(300);
  EXPECT_EQ(C().resultList->topLevelItemCount(), 0);
  EXPECT_EQ(Pane(0), "状态：已取消");

  QTest::mouseClick(C().queryButton, Qt::LeftButton);
  WaitForEnd();
  EXPECT_EQ(Pane(0), "状态：完成");
  EXPECT_EQ(Blocks(RowSources()),
            (std::vector<std::string>{"百度经验", "百度知道", "百度百科", "百度文库", "百度一下"}));
}

// A stop after four sources have ended: their rows stay and work, and
// "更多结果" goes on from there.
TEST_F(WindowAllSourcesTest, AStopKeepsTheRowsOfTheSourcesThatEnded) {
  sites_.AnswerPage(4, 1, [this](const httplib::Request&, httplib::Response& res) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!release_ && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    res.status = 503;
  });
  StartAll("手机");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Blocks(RowSources()).size() == 4; }, 10000));
  ASSERT_TRUE(window_->Query().Running());
  QTest::keyClick(C().keywordBox, Qt::Key_Escape);
  release_ = true;
  EXPECT_EQ(Pane(0), "状态：已取消");
  EXPECT_EQ(Blocks(RowSources()),
            (std::vector<std::string>{"百度经验", "百度知道", "百度百科", "百度文库"}));
  EXPECT_EQ(window_->Query().SelectedRow(), 1);
  EXPECT_NE(C().questionPane->toPlainText(), Q("问题："));
  EXPECT_TRUE(C().moreButton->isEnabled());
}

}  // namespace
}  // namespace quenlit
