#include "ui/window_query.h"

#include <QList>
#include <QMetaObject>
#include <QThread>
#include <algorithm>

#include "platform/qt/qt_text.h"
#include "text/encoding.h"
#include "ui/control_names.h"
#include "ui/detail_panes.h"
#include "ui/opening_state.h"
#include "ui/shown_text.h"

namespace quenlit {

namespace {

constexpr int kStatePane = 0;
constexpr int kProgressPane = 1;

RowCells ShownCells(const RowCells& cells) {
  return {ShownText(cells.title), ShownText(cells.abstract)};
}

QTreeWidgetItem* NewRow(const RowCells& cells) {
  auto* item = new QTreeWidgetItem();
  item->setText(0, ToQString(cells.title));
  item->setText(1, ToQString(cells.abstract));
  return item;
}

}  // namespace

WindowQuery::WindowQuery(Controls& controls, QTreeWidget& resultList,
                         std::span<const SourceRow> sources)
    : controls_(controls), list_(resultList), sources_(sources) {}

WindowQuery::~WindowQuery() {
  Cancel();
}

template <typename Apply>
void WindowQuery::Post(Apply apply) {
  if (QThread::currentThread() == receiver_.thread()) {
    apply();
    return;
  }
  const unsigned generation = generation_.load();
  posted_.Post([this, generation, apply = std::move(apply)] {
    if (generation == generation_.load()) apply();
  });
}

void WindowQuery::OnQueryClicked() {
  controls_.ShowBusyCursor();
  SearchRequest request = ReadSearchRequest(controls_, sources_);
  if (request.keyword.empty() || engine_.Running()) return;
  resultTraits_ = request.row.traits;
  ++generation_;
  selectedRow_ = 0;
  running_ = true;
  engine_.Start(std::move(request));
  controls_.ClearItems(names::kSuggestionList);
  controls_.SetVisible(names::kSuggestionList, false);
}

void WindowQuery::OnResultDoubleClicked() {
  const int row = controls_.CurrentIndex(names::kResultList);
  const std::optional<Result> result = engine_.ResultAt(row);
  ShowResult(result ? &*result : nullptr, controls_);
  selectedRow_ = row + 1;
}

void WindowQuery::Cancel() {
  engine_.Cancel();
  ++generation_;  // what it posted before is dropped too
  running_ = false;
}

bool WindowQuery::Stop() {
  if (!running_) return false;
  Cancel();
  static const Text cancelled = Utf8ToAnsi("状态：已取消");
  static const Text stopped = Utf8ToAnsi("查询已停止");
  controls_.SetPaneText(names::kStatusBar, kStatePane, cancelled);
  controls_.SetPaneText(names::kStatusBar, kProgressPane, stopped);
  controls_.SetEnabled(names::kQueryButton, true);
  ShowKeptRows();
  return true;
}

// Rows posted before the stop may not have reached the list, and the list may
// still hold an earlier query's: it is rebuilt from what the engine kept, so
// that every row shown is one the panes, "查看原文" and the copies serve.
void WindowQuery::ShowKeptRows() {
  const std::vector<Result> kept = engine_.Results();
  const int current = std::max(controls_.CurrentIndex(names::kResultList), 0);
  selectedRow_ = 0;
  list_.clear();
  if (kept.empty()) {
    ClearDetailPanes(controls_);
    return;
  }
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(kept.size()));
  for (const Result& result : kept)
    items.append(NewRow(ShownCells({result.title, result.abstract})));
  list_.addTopLevelItems(items);
  const int row = current < static_cast<int>(kept.size()) ? current : 0;
  controls_.SetCurrentIndex(names::kResultList, row);
  ShowResult(&kept[static_cast<std::size_t>(row)], controls_);
  selectedRow_ = row + 1;
}

void WindowQuery::Progress(const Text& text) {
  Post([this, text = ShownText(text)] {
    controls_.SetPaneText(names::kStatusBar, kProgressPane, text);
  });
}

void WindowQuery::State(QueryState state) {
  Post([this, state] { ApplyState(state); });
}

void WindowQuery::ApplyState(QueryState state) {
  // The button is off while busy; a failed stage gives it back at once.
  if (state == QueryState::kBusy) controls_.SetEnabled(names::kQueryButton, false);
  controls_.SetPaneText(names::kStatusBar, kStatePane, StateText(state));
  if (state != QueryState::kBusy) controls_.SetEnabled(names::kQueryButton, true);
}

void WindowQuery::RowsCleared() {
  Post([this] { list_.clear(); });
}

void WindowQuery::RowsAdded(const std::vector<RowCells>& rows) {
  std::vector<RowCells> shown;
  shown.reserve(rows.size());
  for (const RowCells& row : rows) shown.push_back(ShownCells(row));
  Post([this, shown = std::move(shown)] {
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(shown.size()));
    for (const RowCells& row : shown) items.append(NewRow(row));
    // One insertion, one layout pass.
    list_.addTopLevelItems(items);
  });
}

void WindowQuery::CellsChanged(const std::vector<CellUpdate>& cells) {
  std::vector<CellUpdate> shown = cells;
  for (CellUpdate& cell : shown) cell.text = ShownText(cell.text);
  Post([this, shown = std::move(shown)] {
    for (const CellUpdate& cell : shown) {
      if (QTreeWidgetItem* item = list_.topLevelItem(cell.row)) {
        item->setText(cell.column, ToQString(cell.text));
      }
    }
  });
}

void WindowQuery::Finished(const QueryEnd& end) {
  Post([this, end] { ApplyEnd(end); });
}

void WindowQuery::ApplyEnd(const QueryEnd& end) {
  running_ = false;
  if (!end.completed) {
    // Nothing of an earlier query stays.
    if (engine_.Results().empty()) list_.clear();
    ClearDetailPanes(controls_);
    selectedRow_ = 0;
    return;
  }
  // Row 0 current and shown, as a double-click on it shows it.
  controls_.SetCurrentIndex(names::kResultList, 0);
  if (end.first) {
    ShowResult(&*end.first, controls_);
    selectedRow_ = 1;
  }
}

}  // namespace quenlit
