#pragma once
// What a benchmark keeps of a query's events: the state and the rows.

#include <vector>

#include "query/query_events.h"

namespace quenlit {

struct RowCountEvents final : QueryEvents {
  void Progress(const Text&) override {}
  void State(QueryState value) override { state = value; }
  void RowsCleared() override { rows = 0; }
  void RowsAdded(const std::vector<RowCells>& added) override {
    rows += static_cast<int>(added.size());
  }
  void CellsChanged(const std::vector<CellUpdate>&) override {}
  void Finished(const QueryEnd&) override {}
  QueryState state = QueryState::kBusy;
  int rows = 0;
};

}  // namespace quenlit
