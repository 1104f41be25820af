// What the window keeps between runs, in a temporary home: settings and the
// keyword history restored by a second window, damaged settings ignored, and
// the history offered, pruned, cleared and turned off.

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>
#include <vector>

#include "text/encoding.h"
#include "ui/keyword_history.h"
#include "ui/window_fixture.h"

namespace quenlit {
namespace {

using test::Q;
using Entries = std::vector<std::string>;

class WindowMemoryTest : public test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    ASSERT_TRUE(home_.isValid());
    ::setenv("XDG_CONFIG_HOME", (home_.path() + "/config").toLocal8Bit().constData(), 1);
    ::setenv("XDG_STATE_HOME", (home_.path() + "/state").toLocal8Bit().constData(), 1);
    QDir().mkpath(home_.path() + "/config/quenlit");
    server_.http().Get("/search", [this](const httplib::Request& req, httplib::Response& res) {
      res.set_content("<dl><dt><a href=\"https://" + host_ +
                          "/question/1.html?fr=iks\" class=\"ti\">" + req.get_param_value("word") +
                          "</a></dt>\n<dd><i>" + Utf8ToAnsi("答：") + "</i>1</dd></dl>\n",
                      "text/html");
    });
    server_.http().Get("/seg/su", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("[]", "text/javascript");
    });
  }

  void TearDown() override {
    WindowFixture::TearDown();
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_STATE_HOME");
  }

  // A window as the program opens one: history and settings from the home.
  void OpenRemembering() {
    window_ = std::make_unique<MainWindow>(hosts_);
    window_->SetClosePrompt([](QWidget&) { return true; });
    window_->UseHistory(KeywordHistoryPath());
    window_->UseSettings(WindowSettingsPath());
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }

  void CloseWindow() {
    ASSERT_TRUE(window_->close());
    window_.reset();
  }

  void Search(const char* keyword) {
    C().keywordBox->setText(Q(keyword));
    QTest::keyClick(C().keywordBox, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->Query().Running(); }, 10000));
  }

  Entries Listed() {
    Entries items;
    for (int i = 0; i < C().suggestionList->count(); ++i) {
      items.push_back(C().suggestionList->item(i)->text().toStdString());
    }
    return items;
  }

  void WriteSettings(const QByteArray& bytes) {
    QFile file(WindowSettingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  QTemporaryDir home_;
};

TEST_F(WindowMemoryTest, ASecondWindowOpensAsTheFirstWasLeft) {
  OpenRemembering();  // the first start: the usual place
  EXPECT_EQ(window_->frameGeometry().topLeft(), QPoint(kOpeningLeft, kOpeningTop));
  const QSize opening = window_->size();
  C().sourceCombo->setCurrentIndex(1);
  C().pageRadios[3]->click();
  C().resultList->setColumnWidth(0, 123);
  const QRect available = window_->screen()->availableGeometry();
  const QRect moved(available.left() + 10, available.top() + 20, 780, 520);
  window_->setGeometry(moved);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_->geometry() == moved; }, 5000))
      << window_->geometry().x() << "," << window_->geometry().y() << " "
      << window_->geometry().width() << "x" << window_->geometry().height();
  Search("first");
  Search("second");
  Search("first");
  CloseWindow();

  OpenRemembering();
  EXPECT_EQ(C().sourceCombo->currentIndex(), 1);
  EXPECT_TRUE(C().pageRadios[3]->isChecked());
  EXPECT_EQ(C().resultList->columnWidth(0), 123);
  EXPECT_EQ(window_->geometry(), moved);
  EXPECT_NE(window_->size(), opening);
  EXPECT_EQ(window_->History().History().Entries(), (Entries{"first", "second"}));

  // Down in the empty box offers them, most recent first; Delete drops one.
  QTest::keyClick(C().keywordBox, Qt::Key_Down);
  ASSERT_TRUE(C().suggestionList->isVisible());
  EXPECT_EQ(Listed(), (Entries{"first", "second"}));
  EXPECT_EQ(C().suggestionList->currentRow(), 0);
  QTest::keyClick(C().suggestionList, Qt::Key_Delete);
  EXPECT_EQ(Listed(), Entries{"second"});
  EXPECT_EQ(KeywordHistory::Load(KeywordHistoryPath()).Entries(), Entries{"second"});
  // Picking one puts it in the box.
  QTest::keyClick(C().suggestionList, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return C().keywordBox->text() == "second"; }, 5000));
}

TEST_F(WindowMemoryTest, DamagedForeignOrOffScreenSettingsKeepTheOpeningState) {
  struct Case {
    const char* name;
    QByteArray bytes;
    bool saysSo;
  };
  const Case cases[] = {
      {"damaged", QByteArray("\x00\xff[[[\x01=\n\xfe", 9), true},
      {"foreign", "[General]\nlanguage=fr\n", true},
      {"off screen",
       "[quenlit]\nkind=window-settings-1\n[window]\ngeometry=@Rect(30000 30000 900 600)\n"
       "pages=3\n",
       false},
  };
  for (const Case& c : cases) {
    WriteSettings(c.bytes);
    testing::internal::CaptureStderr();
    OpenRemembering();
    const std::string said = testing::internal::GetCapturedStderr();
    // Qt's own warnings aside.
    std::size_t lines = 0;
    for (std::size_t at = said.find("quenlit: "); at != std::string::npos;
         at = said.find("quenlit: ", at + 1)) {
      ++lines;
    }
    EXPECT_EQ(lines, c.saysSo ? 1u : 0u) << c.name << said;
    EXPECT_EQ(window_->frameGeometry().topLeft(), QPoint(kOpeningLeft, kOpeningTop)) << c.name;
    EXPECT_EQ(C().sourceCombo->currentIndex(), 0) << c.name;
    // Closing replaces the file with one the next start reads.
    CloseWindow();
    EXPECT_TRUE(ReadWindowSettings(WindowSettingsPath()).has_value()) << c.name;
  }
}

TEST_F(WindowMemoryTest, TheHistoryIsOfferedWhenTheBoxEmptiesAndClearedOrTurnedOffOnRequest) {
  OpenRemembering();
  Search("alpha");
  Search("beta");
  // Emptied by the user, the box offers the history after the pause.
  C().keywordBox->setFocus();
  C().keywordBox->selectAll();
  QTest::keyClick(C().keywordBox, Qt::Key_Backspace);
  ASSERT_TRUE(QTest::qWaitFor([&] { return C().suggestionList->isVisible(); }, 5000));
  EXPECT_EQ(Listed(), (Entries{"beta", "alpha"}));

  auto action = [&](const char* text) -> QAction* {
    for (QAction* a : C().keywordBox->actions()) {
      if (a->text() == Q(text)) return a;
    }
    return nullptr;
  };
  QAction* remember = action("记住搜索历史");
  ASSERT_NE(remember, nullptr);
  remember->trigger();  // off
  Search("gamma");
  EXPECT_EQ(window_->History().History().Entries(), (Entries{"beta", "alpha"}));
  C().keywordBox->clear();
  QTest::keyClick(C().keywordBox, Qt::Key_Down);
  EXPECT_FALSE(C().suggestionList->isVisible());
  remember->trigger();  // on again

  ASSERT_NE(action("清除搜索历史"), nullptr);
  action("清除搜索历史")->trigger();
  EXPECT_TRUE(window_->History().History().Entries().empty());
  EXPECT_TRUE(KeywordHistory::Load(KeywordHistoryPath()).Entries().empty());
  QTest::keyClick(C().keywordBox, Qt::Key_Down);
  EXPECT_FALSE(C().suggestionList->isVisible());
  CloseWindow();
}

TEST_F(WindowMemoryTest, WithoutAHistoryFileNothingIsOffered) {
  OpenWindow();  // as the tests' windows: no files named
  Search("alpha");
  C().keywordBox->clear();
  QTest::keyClick(C().keywordBox, Qt::Key_Down);
  EXPECT_FALSE(C().suggestionList->isVisible());
}

}  // namespace
}  // namespace quenlit
