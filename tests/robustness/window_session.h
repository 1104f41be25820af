#pragma once
// The main window on the offscreen platform, every source pointed at the
// hostile sites, and a query as the user runs it: pick the source and the page
// count, type the keyword, click "查询", wait until the query has ended.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "query/source_table.h"
#include "robustness/hostile_sites.h"
#include "ui/main_window.h"

namespace quenlit::test {

// The highest resident memory of this process since the last reset, for the
// peak of one query.
class PeakMemory {
 public:
  // Starts a new peak from the present resident size.
  void Reset();
  // Bytes the peak has grown above the resident size at the reset.
  long Growth() const;
  // Whether figures mean anything here: sanitizers keep freed memory aside.
  static bool Meaningful();

 private:
  long base_ = 0;
};

class WindowSession : public ::testing::Test {
 protected:
  WindowSession();
  ~WindowSession() override;

  // A new window in place of the present one, shown, every source pointed at
  // the hostile sites; `added`, when given, listed after the built-in sources.
  void OpenWindow(const std::optional<SourceRow>& added = std::nullopt);

  // Picks `source`, or, when `searchAddress` is given, a copy of it that
  // searches there instead, added to the table of a new window; checks the
  // radio button of `pages`, types `keyword` and clicks "查询".
  void StartQuery(int source, int pages, const std::string& keyword = "keyword",
                  const std::optional<std::string>& searchAddress = std::nullopt);
  // Handles events until the query has ended; false when it is still running
  // after `limit`.
  bool WaitForQueryEnd(std::chrono::milliseconds limit = std::chrono::seconds(120));
  // Both, asserting that the query ends.
  void RunQuery(int source, int pages, const std::string& keyword = "keyword",
                const std::optional<std::string>& searchAddress = std::nullopt);

  // Status pane `pane`, a result cell and the detail panes' text, as UTF-8.
  std::string Pane(int pane);
  std::string Cell(int row, int column);
  std::string QuestionPaneText() const;
  int Rows() const;
  bool QueryButtonEnabled() const;

  // The status bar and the button after a query that failed (pages larger
  // than an empty-result one: `largePages`, pane 1 adds the layout hint) /
  // that listed `rows` results.
  void ExpectFailed(bool largePages = false);
  // The status bar after a query none of whose pages arrived, for `reason`.
  void ExpectNotFetched(std::string_view reason);
  void ExpectListed(int rows);

  HostileSites sites_;  // first: the window's source table takes its hosts
  std::unique_ptr<MainWindow> window_;
  PeakMemory peak_;
};

}  // namespace quenlit::test
