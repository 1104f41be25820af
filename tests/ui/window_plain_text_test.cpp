// Text that came from a site is shown as text: a title and an address that
// begin with a tag and name a FIFO in an <img> are neither rendered nor read,
// in the list, pane 1 or the tooltip.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "text/encoding.h"
#include "ui/window_fixture.h"

namespace quenlit {
namespace {

using test::Q;

// Watches a FIFO for a reader: a reader blocked in open() is let go at once
// (opened and closed for writing, so it reads an empty file) and counted.
class FifoWatch {
 public:
  explicit FifoWatch(std::string path) : path_(std::move(path)) {
    watcher_ = std::thread([this] {
      while (!stop_) {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
          ++readers_;
          ::close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }
  ~FifoWatch() {
    stop_ = true;
    watcher_.join();
  }
  int Readers() const { return readers_; }

 private:
  std::string path_;
  std::atomic<bool> stop_{false};
  std::atomic<int> readers_{0};
  std::thread watcher_;
};

class WindowPlainTextTest : public test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // The source's address pattern ends at the first "fr" after any byte
    // (any letter case): a random folder name holding one cut the address.
    do {
      dir_ = std::make_unique<QTemporaryDir>();
    } while (dir_->path().contains(QStringLiteral("fr"), Qt::CaseInsensitive));
    ASSERT_TRUE(dir_->isValid());
    fifo_ = dir_->filePath("fifo").toStdString();
    ASSERT_EQ(::mkfifo(fifo_.c_str(), 0600), 0);
    server_.http().Get("/search", [this](const httplib::Request&, httplib::Response& res) {
      // Title and address as the source's patterns take them: raw.
      res.set_content("<dl><dt><a href=\"https://" + host_ + "/question/<img src=" + fifo_ +
                          ">.html?fr=iks\" class=\"ti\"><b>" + Utf8ToAnsi("粗体") +
                          "</b><img src=" + fifo_ + "></a></dt>\n<dd><i>" + Utf8ToAnsi("答：") +
                          "</i>x</dd></dl>\n",
                      "text/html");
    });
    server_.http().Get("/seg/su", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("[]", "text/javascript");
    });
    OpenWindow();
  }

  std::unique_ptr<QTemporaryDir> dir_;
  std::string fifo_;
};

TEST_F(WindowPlainTextTest, ATitleAndAnAddressWithAnImageTagShowLiterally) {
  FifoWatch watch(fifo_);
  QueryAnswersSource("q");
  ASSERT_EQ(C().resultList->topLevelItemCount(), 1);

  const QString title = C().resultList->topLevelItem(0)->text(0);
  const QString tag = "<img src=" + QString::fromStdString(fifo_) + ">";
  EXPECT_EQ(title, "<b>" + Q("粗体") + "</b>" + tag);

  // Pane 1 shows the title as the query's progress would.
  window_->Query().Progress(Utf8ToAnsi(title.toStdString()));
  QLabel* pane = nullptr;
  for (QLabel* label : C().statusBar->findChildren<QLabel*>()) {
    if (label->property("pane").toInt() == 1) pane = label;
  }
  ASSERT_NE(pane, nullptr);
  C().statusBar->grab();  // laid out and painted as on screen
  EXPECT_EQ(pane->text(), title);
  EXPECT_EQ(pane->textFormat(), Qt::PlainText);

  QWidget* viewport = C().resultList->viewport();
  const QPoint at = C().resultList->visualItemRect(C().resultList->topLevelItem(0)).center();
  QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
  QCoreApplication::sendEvent(viewport, &help);
  ASSERT_TRUE(QToolTip::isVisible());
  const QString shown = QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
  EXPECT_EQ(shown.toStdString(), "https://" + host_ + "/question/" + tag.toStdString() + ".html");
  QTest::qWait(100);  // the tooltip painted

  EXPECT_EQ(watch.Readers(), 0) << "the FIFO was opened for reading";
}

}  // namespace
}  // namespace quenlit
