#include "ui/window_query.h"

#include <QList>
#include <QMetaObject>
#include <QThread>
#include <algorithm>
#include <utility>

#include "platform/qt/qt_text.h"
#include "ui/detail_panes.h"
#include "ui/opening_state.h"
#include "ui/shown_text.h"

namespace quenlit {

namespace {

// The state pane's text, the window's own words for each state.
QString StatePaneText(QueryState state) {
  switch (state) {
    case QueryState::kBusy:
      return QStringLiteral("状态：处理中...");
    case QueryState::kFailed:
      return QStringLiteral("状态：失败");
    case QueryState::kDone:
      break;
  }
  return QStringLiteral("状态：完成");
}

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

WindowQuery::WindowQuery(const WindowControls& controls, std::span<const SourceRow> sources,
                         std::vector<std::string> verificationHosts)
    : c_(controls),
      list_(*controls.resultList),
      sources_(sources),
      verificationHosts_(std::move(verificationHosts)) {}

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

bool WindowQuery::OnQueryClicked() {
  busyCursor_.Show();
  SearchRequest request = ShownRequest(c_, sources_);
  if (request.keyword.empty() || engine_.Running()) return false;
  request.verificationHosts = verificationHosts_;
  resultTraits_ = request.row.traits;
  ++generation_;
  selectedRow_ = 0;
  running_ = true;
  more_ = false;
  engine_.Start(std::move(request));
  c_.suggestionList->clear();
  c_.suggestionList->hide();
  return true;
}

bool WindowQuery::OnMoreClicked() {
  if (running_) return false;
  ++generation_;
  if (!engine_.StartMore()) {
    c_.progressPane->setText(QStringLiteral("没有更多结果页"));
    c_.moreButton->setEnabled(false);
    return false;
  }
  running_ = true;
  more_ = true;
  return true;
}

void WindowQuery::OnResultDoubleClicked() {
  const int row = CurrentRow();
  const std::optional<Result> result = engine_.ResultAt(row);
  ShowInPanes(result ? &*result : nullptr);
  selectedRow_ = row + 1;
}

int WindowQuery::CurrentRow() const {
  QTreeWidgetItem* current = list_.currentItem();
  return current != nullptr ? list_.indexOfTopLevelItem(current) : -1;
}

void WindowQuery::ShowInPanes(const Result* result) {
  ShowResult(result, *c_.questionPane, *c_.answerPane);
}

void WindowQuery::Cancel() {
  engine_.Cancel();
  ++generation_;  // what it posted before is dropped too
  running_ = false;
}

bool WindowQuery::Stop() {
  if (!running_) return false;
  Cancel();
  c_.statePane->setText(QStringLiteral("状态：已取消"));
  c_.progressPane->setText(QStringLiteral("查询已停止"));
  c_.queryButton->setEnabled(true);
  ShowKeptRows();
  return true;
}

// Rows posted before the stop may not have reached the list, and the list may
// still hold an earlier query's: it is rebuilt from what the engine kept, so
// that every row shown is one the panes, "查看原文" and the copies serve.
void WindowQuery::ShowKeptRows() {
  const std::vector<Result> kept = engine_.Results();
  const int current = std::max(CurrentRow(), 0);
  selectedRow_ = 0;
  list_.clear();
  if (kept.empty()) {
    ClearDetailPanes(*c_.questionPane, *c_.answerPane);
    return;
  }
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(kept.size()));
  for (const Result& result : kept)
    items.append(NewRow(ShownCells({result.title, result.abstract})));
  list_.addTopLevelItems(items);
  const int row = current < static_cast<int>(kept.size()) ? current : 0;
  list_.setCurrentItem(list_.topLevelItem(row));
  ShowInPanes(&kept[static_cast<std::size_t>(row)]);
  selectedRow_ = row + 1;
}

void WindowQuery::Progress(const Text& text) {
  Post([this, text = ToQString(ShownText(text))] { c_.progressPane->setText(text); });
}

void WindowQuery::State(QueryState state) {
  Post([this, state] { ApplyState(state); });
}

void WindowQuery::ApplyState(QueryState state) {
  // The button is off while busy; a failed stage gives it back at once.
  if (state == QueryState::kBusy) {
    c_.queryButton->setEnabled(false);
    c_.moreButton->setEnabled(false);
  }
  c_.statePane->setText(StatePaneText(state));
  if (state != QueryState::kBusy) c_.queryButton->setEnabled(true);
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
  const bool more = std::exchange(more_, false);
  const std::size_t listed = engine_.Results().size();
  c_.moreButton->setEnabled(listed > 0);
  if (end.completed) {
    c_.progressPane->setText(c_.progressPane->text() +
                             QStringLiteral("，共列出%1条结果").arg(listed));
  }
  // A further group leaves the row shown where it was, whether it found rows
  // or not.
  if (more && list_.currentItem() != nullptr) return;
  if (!end.completed) {
    // Nothing of an earlier query stays.
    if (engine_.Results().empty()) list_.clear();
    ClearDetailPanes(*c_.questionPane, *c_.answerPane);
    selectedRow_ = 0;
    return;
  }
  // Row 0 current and shown, as a double-click on it shows it.
  list_.setCurrentItem(list_.topLevelItem(0));
  if (end.first) {
    ShowInPanes(&*end.first);
    selectedRow_ = 1;
  }
}

}  // namespace quenlit
