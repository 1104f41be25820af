#pragma once
// An engine whose events are recorded as the window would apply them, with
// the fixture sites standing in for the search sites.

#include <gtest/gtest.h>

#include <mutex>
#include <string_view>
#include <vector>

#include "fixture_sites.h"
#include "gbk_literal.h"
#include "query/query_engine.h"
#include "query/source_table.h"

namespace quenlit::testing {

// The list's rows with every cell update applied, both panes' texts in
// order, and the ends. Safe to read while a query runs.
class RecordedEvents final : public QueryEvents {
 public:
  void Progress(const Text& text) override {
    std::lock_guard lock(mutex_);
    progress_.push_back(text);
  }
  void State(QueryState state) override {
    std::lock_guard lock(mutex_);
    states_.push_back(StateText(state));
  }
  void RowsCleared() override {
    std::lock_guard lock(mutex_);
    rows_.clear();
  }
  void RowsAdded(const std::vector<RowCells>& rows) override {
    std::lock_guard lock(mutex_);
    rows_.insert(rows_.end(), rows.begin(), rows.end());
    ++batches_;
  }
  void CellsChanged(const std::vector<CellUpdate>& cells) override {
    std::lock_guard lock(mutex_);
    for (const CellUpdate& cell : cells) {
      ASSERT_LT(cell.row, static_cast<int>(rows_.size()));
      ASSERT_EQ(cell.column, 1) << "only abstracts are rewritten";
      rows_[static_cast<std::size_t>(cell.row)].abstract = cell.text;
    }
  }
  void Finished(const QueryEnd& end) override {
    std::lock_guard lock(mutex_);
    ends_.push_back(end);
  }

  std::vector<Text> Progress() const {
    std::lock_guard lock(mutex_);
    return progress_;
  }
  std::vector<Text> States() const {
    std::lock_guard lock(mutex_);
    return states_;
  }
  std::vector<RowCells> Rows() const {
    std::lock_guard lock(mutex_);
    return rows_;
  }
  std::vector<QueryEnd> Ends() const {
    std::lock_guard lock(mutex_);
    return ends_;
  }
  int Batches() const {
    std::lock_guard lock(mutex_);
    return batches_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Text> progress_, states_;
  std::vector<RowCells> rows_;
  std::vector<QueryEnd> ends_;
  int batches_ = 0;
};

class EngineTest : public ::testing::Test {
 protected:
  // The request for `source` as its row stands, `pages` and `keyword` (UTF-8).
  SearchRequest Request(int source, int pages, std::string_view keyword) {
    SearchRequest request;
    request.source = source;
    request.row = SourceTable(sites_.hosts())[static_cast<std::size_t>(source)];
    request.pages = pages;
    request.keyword = G(keyword);
    return request;
  }
  // Runs `request` to its end.
  void Query(SearchRequest request) {
    ASSERT_TRUE(engine_.Start(std::move(request)));
    engine_.Wait();
  }
  void Query(int source, int pages, std::string_view keyword) {
    Query(Request(source, pages, keyword));
  }
  // Column `column` of the list's rows.
  std::vector<Text> Column(int column) const {
    std::vector<Text> cells;
    for (const RowCells& row : events_.Rows())
      cells.push_back(column == 0 ? row.title : row.abstract);
    return cells;
  }

  test::FixtureSites sites_;
  RecordedEvents events_;
  QueryEngine engine_{events_};
};

}  // namespace quenlit::testing
