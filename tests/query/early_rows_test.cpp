// Rows listed as each page arrives, corrected in place once all are in.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gbk_literal.h"
#include "query/query_worker.h"
#include "support/raw_server.h"

namespace quenlit {
namespace {

using test::RawConnection;
using test::RawServer;
using testing::G;
using namespace std::chrono_literals;

// The list as the window keeps it, every event applied.
class ListEvents final : public QueryEvents {
 public:
  explicit ListEvents(bool early) : early_(early) {}
  void Progress(const Text& text) override {
    const std::lock_guard lock(mutex_);
    progress.push_back(text);
  }
  void State(QueryState) override {}
  void RowsCleared() override {
    const std::lock_guard lock(mutex_);
    rows.clear();
    ++cleared;
  }
  void RowsAdded(const std::vector<RowCells>& added) override {
    const std::lock_guard lock(mutex_);
    rows.insert(rows.end(), added.begin(), added.end());
  }
  void CellsChanged(const std::vector<CellUpdate>& cells) override {
    const std::lock_guard lock(mutex_);
    for (const CellUpdate& cell : cells) {
      ASSERT_LT(cell.row, static_cast<int>(rows.size()));
      RowCells& row = rows[static_cast<std::size_t>(cell.row)];
      (cell.column == 0 ? row.title : row.abstract) = cell.text;
    }
  }
  void Finished(const QueryEnd&) override {}
  bool WantsEarlyRows() const override { return early_; }

  std::size_t RowCount() const {
    const std::lock_guard lock(mutex_);
    return rows.size();
  }

  std::vector<RowCells> rows;
  std::vector<Text> progress;
  int cleared = 0;

 private:
  bool early_;
  mutable std::mutex mutex_;
};

// Page 1 ends inside a row that page 2 completes: listed early as "b", it
// reads "b2" at the end.
constexpr std::string_view kPageOne = "<h3>a</h3><h3>b";
constexpr std::string_view kPageTwo = "2</h3><h3>c</h3>";

SearchRequest Request(const RawServer& server) {
  SearchRequest request;
  request.row.searchAddress = server.url("/s?wd=");
  request.row.questionPattern = "<h3>([^<]*)";
  request.row.answerPattern = "<h3>([^<]*)";
  request.row.addressPattern = "<h3>([^<]*)";
  request.keyword = "k";
  request.pages = 2;
  return request;
}

TEST(EarlyRows, PageOnesRowsComeFirstAndTheListEndsAsTheStagesGiveIt) {
  ListEvents early(true);
  std::atomic<std::size_t> listedBeforePageTwo = 0;
  std::atomic<bool> pageTwoAsked = false;
  RawServer server([&](RawConnection& c) {
    while (auto request = c.ReadRequest()) {
      const bool first = request->target.find("&pn=") == std::string::npos;
      // Page 2 is held until page 1's rows are listed (or long enough to tell).
      for (int i = 0; !first && i < 300 && early.RowCount() < 2; ++i) {
        std::this_thread::sleep_for(10ms);
      }
      if (!first && !pageTwoAsked.exchange(true)) listedBeforePageTwo = early.RowCount();
      if (!c.Write(RawServer::Response("200 OK", "", first ? kPageOne : kPageTwo))) return;
    }
  });
  ResultStore earlyStore, wholeStore;
  RunQuery(Request(server), early, earlyStore);
  ListEvents whole(false);
  RunQuery(Request(server), whole, wholeStore);

  EXPECT_EQ(listedBeforePageTwo, 2u);
  EXPECT_EQ(early.cleared, 1) << "rows are never cleared once listed";
  const std::vector<RowCells> expected = {{"a", "a"}, {"b2", "b2"}, {"c", "c"}};
  EXPECT_EQ(whole.rows, expected);
  EXPECT_EQ(early.rows, expected);
  // The panes' texts but the elapsed time, which differs run to run.
  const auto steps = [](std::vector<Text> texts) {
    std::erase_if(texts, [](const Text& t) { return t.find(G("处理耗时")) != Text::npos; });
    return texts;
  };
  EXPECT_EQ(steps(early.progress), steps(whole.progress));
}

}  // namespace
}  // namespace quenlit
