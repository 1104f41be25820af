// The window with a sources file: an added source listed, picked and queried
// against the fixture sites; a file with problems leaves the built-in table
// and says why in pane 1.

#include <gtest/gtest.h>

#include <QTest>

#include "fixture_sites.h"
#include "platform/qt/qt_text.h"
#include "query/sources_file.h"
#include "text/encoding.h"
#include "ui/main_window.h"
#include "ui/opening_state.h"

namespace quenlit {
namespace {

// Opens the window with a source table merged from the built-in sources and a TOML text, then
// checks what the source box, the panes and a query make of it. One test adds a valid source and
// follows it from the list to the requests the fixture site received; the other gives a faulty
// text and expects the built-in list plus a message.
QString Q(const char* utf8) {
  return QString::fromUtf8(utf8);
}

class WindowSourcesTest : public ::testing::Test {
 protected:
  void Open(const std::string& fileText) {
    const auto builtIn = SourceTable(sites_.hosts());
    window_ = std::make_unique<MainWindow>(sites_.hosts(),
                                           MergeSources(fileText, "sources.toml", builtIn));
    window_->SetClosePrompt([](QWidget&) { return true; });
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  const WindowControls& C() const { return window_->Widgets(); }

  // Declared before the window, so the sites are destroyed after it and outlive any query it still
  // has.
  test::FixtureSites sites_;
  std::unique_ptr<MainWindow> window_;
};

TEST_F(WindowSourcesTest, AddedSourceIsListedPickedAndQueried) {
  const std::string site = "https://" + sites_.Host(1);
  // TOML's single quotes keep backslashes as they are, so the pattern needs only the C++ escaping.
  Open("[[source]]\nname = '知道编号'\nsearch = '" + site +
       "/search?word='\n"
       "question = 'question/(\\d+)\\.html'\nanswer = '答：</i>(.*?)</dd>'\n"
       "address = 'question(.*?).fr'\nprefix = '" +
       site + "/question'\npage_step = 20\n");
  // Five built-in sources, the added one and the "全部来源" entry, which Sources() does not count.
  ASSERT_EQ(C().sourceCombo->count(), 7);
  EXPECT_EQ(C().sourceCombo->itemText(1), Q("百度知道"));
  EXPECT_EQ(C().sourceCombo->itemText(5), Q("知道编号"));
  EXPECT_EQ(C().sourceCombo->itemText(6), Q("全部来源"));
  EXPECT_EQ(window_->Sources().size(), 6u);
  EXPECT_EQ(C().progressPane->text(), "");

  C().sourceCombo->setCurrentIndex(5);
  // Setting the index in code does not emit activated, so the test sends what a user's pick would.
  emit C().sourceCombo->activated(5);
  const SearchRequest request = ShownRequest(C(), window_->Sources());
  EXPECT_EQ(request.row.questionPattern, "question/(\\d+)\\.html");
  EXPECT_EQ(request.row.traits.pageStep, 20);

  C().keywordBox->setText(Q("手机"));
  QTest::mouseClick(C().queryButton, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->Query().Running(); }, 10000));
  QTreeWidget* list = C().resultList;
  ASSERT_EQ(list->topLevelItemCount(), 3);
  // The title is what the question pattern captures, here just the digits.
  EXPECT_EQ(list->topLevelItem(0)->text(0), Q("1201"));
  EXPECT_EQ(list->topLevelItem(2)->text(0), Q("1203"));
  const std::vector<std::string> targets = sites_.SearchTargets();
  ASSERT_EQ(targets.size(), 2u);
  // With a page step of 20, the second page starts at 20.
  EXPECT_EQ(targets[1].substr(targets[1].size() - 6), "&pn=20");
}

TEST_F(WindowSourcesTest, ProblemShowsOnceWithTheBuiltInTable) {
  // The unknown key stands on the fourth line, hence the position in the message. The valid
  // "enabled = false" is dropped with it, so "百度经验" stays listed.
  Open("[[source]]\nname = '百度经验'\nenabled = false\ncolour = 1\n");
  ASSERT_EQ(C().sourceCombo->count(), 6);
  EXPECT_EQ(C().sourceCombo->itemText(0), Q("百度经验"));
  EXPECT_EQ(C().progressPane->text().toStdString(),
            "sources.toml 第4行第1列：来源“百度经验”：未知的键“colour”");
  EXPECT_EQ(C().statePane->text().toStdString(), "状态：");
}

}  // namespace
}  // namespace quenlit
