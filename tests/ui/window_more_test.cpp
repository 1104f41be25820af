// "更多结果" and Ctrl+N append the next group of pages; pane 1 counts the
// listed rows; Ctrl+S saves them as CSV or JSON.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "query/result_csv.h"
#include "text/encoding.h"
#include "ui/window_fixture.h"

namespace quenlit {
namespace {

using test::Q;

class WindowMoreTest : public test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // Two rows a page, named after the page's offset; past offset 10 a page
    // with no rows.
    server_.http().Get("/search", [this](const httplib::Request& req, httplib::Response& res) {
      // The page's own offset follows the search address's "pn=0".
      const std::size_t offsets = req.get_param_value_count("pn");
      const std::string offset = offsets > 0 ? req.get_param_value("pn", offsets - 1) : "";
      if (offset != "0" && offset != "10") {
        res.set_content("<html></html>", "text/html");
        return;
      }
      std::string page;
      for (const char* id : {"1", "2"}) {
        page += "<dl><dt><a href=\"https://" + host_ + "/question/" + offset + id +
                ".html?fr=iks\" class=\"ti\">p" + offset + id + "</a></dt>\n<dd><i>" +
                Utf8ToAnsi("答：") + "</i>" + Utf8ToAnsi("回答，\"引号\"") + "</dd></dl>\n";
      }
      res.set_content(page, "text/html");
    });
    server_.http().Get("/seg/su", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("[]", "text/javascript");
    });
    OpenWindow();
  }

  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (int i = 0; i < C().resultList->topLevelItemCount(); ++i) {
      titles.push_back(C().resultList->topLevelItem(i)->text(0).toStdString());
    }
    return titles;
  }

  std::string Pane1() { return C().progressPane->text().toStdString(); }
};

TEST_F(WindowMoreTest, MoreAppendsTheNextGroupAndKeepsTheRowShown) {
  EXPECT_FALSE(C().moreButton->isEnabled());  // nothing to continue yet
  QueryAnswersSource("q");
  ASSERT_EQ(Titles(), (std::vector<std::string>{"p01", "p02"}));
  EXPECT_TRUE(Pane1().ends_with("，共列出2条结果")) << Pane1();
  C().resultList->setCurrentItem(C().resultList->topLevelItem(1));

  ASSERT_TRUE(C().moreButton->isEnabled());
  C().moreButton->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->Query().Running(); }, 10000));
  EXPECT_EQ(Titles(), (std::vector<std::string>{"p01", "p02", "p101", "p102"}));
  EXPECT_EQ(C().resultList->currentItem(), C().resultList->topLevelItem(1));
  EXPECT_TRUE(Pane1().ends_with("，共列出4条结果")) << Pane1();
  EXPECT_EQ(window_->Query().Engine().Results().size(), 4u);

  // Ctrl+N: a group without rows leaves the listed ones.
  QTest::keyClick(window_.get(), Qt::Key_N, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->Query().Running(); }, 10000));
  EXPECT_EQ(Titles().size(), 4u) << Pane1();
  EXPECT_EQ(C().resultList->currentItem(), C().resultList->topLevelItem(1));
  EXPECT_TRUE(C().queryButton->isEnabled());
}

TEST_F(WindowMoreTest, CtrlSSavesTheListedResultsAsCsvOrJson) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QString asked;
  window_->SetSavePrompt([&](QWidget&) { return asked; });

  QTest::keyClick(window_.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Pane1(), "没有可保存的结果");

  QueryAnswersSource("q");
  ASSERT_EQ(Titles().size(), 2u);
  struct Case {
    const char* name;
    std::string firstLine;
    int lines;
  };
  for (const Case& c :
       {Case{"结果.csv", CsvHeader(false, false), 3}, Case{"结果.JSON", "{\"row\": 0, ", 2}}) {
    asked = folder.filePath(Q(c.name));
    QTest::keyClick(window_.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(C().progressPane->text(), Q("已保存2条结果：") + asked);
    QFile file(asked);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
    const std::string text = file.readAll().toStdString();
    EXPECT_TRUE(text.starts_with(c.firstLine.substr(0, c.firstLine.size() - 2))) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), c.lines) << text;
    EXPECT_NE(text.find("p02"), std::string::npos) << text;
    EXPECT_NE(text.find("回答，"), std::string::npos) << text;  // UTF-8
  }
  asked = folder.filePath("missing/结果.csv");
  QTest::keyClick(window_.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(C().progressPane->text(), Q("无法保存结果：") + asked);
  asked.clear();  // the dialog cancelled
  QTest::keyClick(window_.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(C().progressPane->text(), Q("无法保存结果：") + folder.filePath("missing/结果.csv"));
}

}  // namespace
}  // namespace quenlit
