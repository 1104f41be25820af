// Rows listed as each page arrives, corrected in place once all are in.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gbk_literal.h"
#include "query/query_engine.h"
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

// Answers page 1 at once and page 2 only once `listing` shows page 1's two
// rows (or long enough to tell), noting how many it showed when page 2 was
// first asked for.
class PageTwoHeld {
 public:
  explicit PageTwoHeld(const ListEvents& listing)
      : server_([this, &listing](RawConnection& c) {
          while (auto request = c.ReadRequest()) {
            const bool first = request->target.find("&pn=") == std::string::npos;
            for (int i = 0; !first && i < 300 && listing.RowCount() < 2; ++i) {
              std::this_thread::sleep_for(10ms);
            }
            if (!first && !asked_.exchange(true)) listedBeforePageTwo_ = listing.RowCount();
            if (!c.Write(RawServer::Response("200 OK", "", first ? kPageOne : kPageTwo))) return;
          }
        }) {}

  const RawServer& server() const { return server_; }
  std::size_t listedBeforePageTwo() const { return listedBeforePageTwo_; }

 private:
  std::atomic<std::size_t> listedBeforePageTwo_ = 0;
  std::atomic<bool> asked_ = false;
  // Last: its handlers use the members above until it has stopped.
  RawServer server_;
};

const std::vector<RowCells> kFinalRows = {{"a", "a"}, {"b2", "b2"}, {"c", "c"}};

TEST(EarlyRows, PageOnesRowsComeFirstAndTheListEndsAsTheStagesGiveIt) {
  ListEvents early(true);
  PageTwoHeld held(early);
  const RawServer& server = held.server();
  ResultStore earlyStore, wholeStore;
  RunQuery(Request(server), early, earlyStore);
  ListEvents whole(false);
  RunQuery(Request(server), whole, wholeStore);

  EXPECT_EQ(held.listedBeforePageTwo(), 2u);
  EXPECT_EQ(early.cleared, 1) << "rows are never cleared once listed";
  EXPECT_EQ(whole.rows, kFinalRows);
  EXPECT_EQ(early.rows, kFinalRows);
  // The panes' texts but the elapsed time, which differs run to run.
  const auto steps = [](std::vector<Text> texts) {
    std::erase_if(texts, [](const Text& t) { return t.find(G("处理耗时")) != Text::npos; });
    return texts;
  };
  EXPECT_EQ(steps(early.progress), steps(whole.progress));
}

// The engine stands between the window and the query: the window's wish for
// early rows reaches the query through it.
TEST(EarlyRows, TheEngineListsPageOnesRowsFirst) {
  ListEvents early(true);
  PageTwoHeld held(early);
  QueryEngine engine(early);
  ASSERT_TRUE(engine.Start(Request(held.server())));
  engine.Wait();
  EXPECT_EQ(held.listedBeforePageTwo(), 2u);
  EXPECT_EQ(early.rows, kFinalRows);
}

}  // namespace
}  // namespace quenlit
