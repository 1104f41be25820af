#include "robustness/window_session.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <string_view>

#include "query/sources_file.h"
#include "text/encoding.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUENLIT_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUENLIT_SANITIZED 1
#endif
#endif

namespace quenlit::test {
namespace {

// A "Name:   1234 kB" line of /proc/self/status, in bytes.
long StatusBytes(std::string_view name) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(name)) return std::stol(line.substr(name.size())) * 1024;
  }
  return 0;
}

}  // namespace

void PeakMemory::Reset() {
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak restarts from the present size
  base_ = StatusBytes("VmRSS:");
}

long PeakMemory::Growth() const {
  return StatusBytes("VmHWM:") - base_;
}

bool PeakMemory::Meaningful() {
#ifdef QUENLIT_SANITIZED
  return false;
#else
  return true;
#endif
}

WindowSession::WindowSession() {
  OpenWindow();
}

void WindowSession::OpenWindow(const std::optional<SourceRow>& added) {
  const auto builtIn = SourceTable(sites_.hosts());
  SourcesLoad sources{{builtIn.begin(), builtIn.end()}, {}};
  if (added) sources.table.push_back(*added);
  window_.reset();  // one window at a time, as the program has
  window_ = std::make_unique<MainWindow>(sites_.hosts(), std::move(sources));
  window_->SetClosePrompt([](QWidget&) { return true; });
  window_->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
}

WindowSession::~WindowSession() = default;

void WindowSession::StartQuery(int source, int pages, const std::string& keyword,
                               const std::optional<std::string>& searchAddress) {
  if (searchAddress) {
    SourceRow elsewhere = SourceTable(sites_.hosts())[static_cast<std::size_t>(source)];
    elsewhere.searchAddress = *searchAddress;
    OpenWindow(elsewhere);
    source = kSourceCount;
  }
  const WindowControls& c = window_->Widgets();
  c.sourceCombo->setCurrentIndex(source);
  emit c.sourceCombo->activated(source);  // as a pick by the user
  const int radio = pages == 1 ? 0 : pages == 2 ? 1 : pages == 3 ? 2 : 3;
  c.pageRadios[radio]->click();
  c.keywordBox->setText(QString::fromStdString(keyword));
  peak_.Reset();
  c.queryButton->click();
}

bool WindowSession::WaitForQueryEnd(std::chrono::milliseconds limit) {
  // An event loop, as the program runs, wakes for each call the worker hands
  // over; a wait that sleeps between rounds would slow every call down.
  const QDeadlineTimer deadline(limit);
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (!window_->Query().Running() || deadline.hasExpired()) loop.quit();
  });
  poll.start(1);
  loop.exec();
  return !window_->Query().Running();
}

void WindowSession::RunQuery(int source, int pages, const std::string& keyword,
                             const std::optional<std::string>& searchAddress) {
  StartQuery(source, pages, keyword, searchAddress);
  ASSERT_TRUE(WaitForQueryEnd()) << "the query did not end";
}

std::string WindowSession::Pane(int pane) {
  const WindowControls& c = window_->Widgets();
  return (pane == 0 ? c.statePane : c.progressPane)->text().toStdString();
}

std::string WindowSession::Cell(int row, int column) {
  const QTreeWidgetItem* item = window_->Widgets().resultList->topLevelItem(row);
  return item ? item->text(column).toStdString() : std::string();
}

std::string WindowSession::QuestionPaneText() const {
  return window_->Widgets().questionPane->toPlainText().toStdString();
}

int WindowSession::Rows() const {
  return window_->Widgets().resultList->topLevelItemCount();
}

bool WindowSession::QueryButtonEnabled() const {
  return window_->Widgets().queryButton->isEnabled();
}

void WindowSession::ExpectFailed(bool largePages) {
  EXPECT_EQ(Pane(0), "状态：失败");
  EXPECT_EQ(Pane(1),
            std::string("查询失败，您可以尝试更改搜索词~") +
                (largePages ? "（页面比通常的无结果页大，站点的页面布局可能已改变）" : ""));
  EXPECT_TRUE(QueryButtonEnabled());
}

void WindowSession::ExpectNotFetched(std::string_view reason) {
  EXPECT_EQ(Pane(0), "状态：失败");
  const std::string said = Pane(1);
  // Worded by what failed (the query's tests check each wording); the host
  // and the reason are always there.
  EXPECT_TRUE(said.starts_with("查询失败，") && said.find("127.0.0.1:") != std::string::npos &&
              said.ends_with("（" + std::string(reason) + "）"))
      << said;
  EXPECT_TRUE(QueryButtonEnabled());
}

void WindowSession::ExpectListed(int rows) {
  EXPECT_EQ(Pane(0), "状态：完成");
  const std::string elapsed = Pane(1);
  EXPECT_TRUE(elapsed.starts_with("处理耗时：") &&
              elapsed.ends_with("，共列出" + std::to_string(rows) + "条结果"))
      << elapsed;
  EXPECT_TRUE(QueryButtonEnabled());
  EXPECT_EQ(Rows(), rows);
}

}  // namespace quenlit::test
