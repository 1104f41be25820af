/*
 * Runs the window's queries, for one source through engine_ or for all through allSources_, and
 * shows their progress, rows and end in the controls. The all_ flag, set when a query starts,
 * decides which of the two later calls read from. Reports pass through Post, which applies them on
 * the window's thread and drops those of an earlier generation. A new query, a further group and
 * Cancel each raise the generation, so late reports cannot touch the list. Texts are shortened for
 * display only; the stored results stay whole.
 */
#include "ui/window_query.h"

#include <QList>
#include <QMetaObject>
#include <QThread>
#include <algorithm>
#include <utility>

#include "platform/qt/qt_text.h"
#include "platform/tick_count.h"
#include "text/encoding.h"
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

// Shortens only what the cells show; the detail panes are filled from the stored result instead.
RowCells ShownCells(const RowCells& cells) {
  return {ShownText(cells.title), ShownText(cells.abstract)};
}

}  // namespace

WindowQuery::WindowQuery(const WindowControls& controls, std::span<const SourceRow> sources,
                         std::vector<std::string> verificationHosts)
    : c_(controls),
      list_(*controls.resultList),
      sources_(sources),
      verificationHosts_(std::move(verificationHosts)),
      allSources_(
          [this](std::size_t source, const Text& text) {
            // The text is joined, cut and converted before posting, so the posted step carries its
            // own string and only sets the label.
            const Text shown = ShownText(sources_[source].name + Utf8ToAnsi("：") + text);
            Post([this, text = ToQString(shown)] { c_.progressPane->setText(text); });
          },
          [this](std::size_t source) { Post([this, source] { OnSourceEnded(source); }); }) {}

// The row has no parent yet: the caller must add it to the list, which then owns it. Without a
// source that column stays blank.
QTreeWidgetItem* WindowQuery::NewRow(const RowCells& cells,
                                     std::optional<std::size_t> source) const {
  auto* item = new QTreeWidgetItem();
  item->setText(kTitleColumn, ToQString(cells.title));
  item->setText(kAbstractColumn, ToQString(cells.abstract));
  if (source) item->setText(kSourceColumn, ToQString(sources_[*source].name));
  return item;
}

WindowQuery::~WindowQuery() {
  Cancel();
}

template <typename Apply>
void WindowQuery::Post(Apply apply) {
  // On the window's own thread the step runs at once, without a generation check, as nothing can
  // come between.
  if (QThread::currentThread() == receiver_.thread()) {
    apply();
    return;
  }
  // Taken when posting and compared when running: a step posted in generation 4 is dropped if a
  // new query has made it 5 meanwhile.
  const unsigned generation = generation_.load();
  posted_.Post([this, generation, apply = std::move(apply)] {
    if (generation == generation_.load()) apply();
  });
}

bool WindowQuery::OnQueryClicked() {
  busyCursor_.Show();
  std::vector<SearchRequest> requests = ShownRequests(c_, sources_);
  // An empty keyword, a query under way or an engine still running refuses the start before any
  // state has changed.
  if (requests.front().keyword.empty() || running_ || engine_.Running()) return false;
  for (SearchRequest& request : requests) request.verificationHosts = verificationHosts_;
  // Raised before the start, because reports posted by the new run must carry the new number or
  // they would be dropped.
  ++generation_;
  selectedRow_ = 0;
  running_ = true;
  more_ = false;
  all_ = AllSourcesShown(c_, sources_);
  list_.setColumnHidden(kSourceColumn, !all_);
  if (all_) {
    StartAll(std::move(requests));
  } else {
    // Kept before the request is moved into the engine; TraitsAt reads this copy for single-source
    // rows.
    resultTraits_ = requests.front().row.traits;
    engine_.Start(std::move(requests.front()));
  }
  c_.suggestionList->clear();
  c_.suggestionList->hide();
  return true;
}

bool WindowQuery::OnMoreClicked() {
  if (running_) return false;
  ++generation_;
  // The count of sources that had a further group to start; for a single source it is 1 or 0.
  const std::size_t started = all_ ? allSources_.StartMore() : engine_.StartMore() ? 1 : 0;
  if (started == 0) {
    c_.progressPane->setText(QStringLiteral("没有更多结果页"));
    c_.moreButton->setEnabled(false);
    return false;
  }
  running_ = true;
  more_ = true;
  if (all_) {
    // In an all-sources run the count, the start time and the busy state are set here for the
    // combined run.
    groupsRunning_ = started;
    startTick_ = TickCount();
    ApplyState(QueryState::kBusy);
  }
  return true;
}

std::optional<Result> WindowQuery::ResultAt(int row) const {
  return all_ ? merged_.At(row) : engine_.ResultAt(row);
}

std::vector<Result> WindowQuery::Results() const {
  return all_ ? merged_.All() : engine_.Results();
}

const SourceTraits& WindowQuery::TraitsAt(int row) const {
  if (!all_) return resultTraits_;
  const std::optional<std::size_t> source = merged_.SourceAt(row);
  // The reference points into sources_ or to resultTraits_, so it is good only while those stay
  // unchanged.
  return source ? sources_[*source].traits : resultTraits_;
}

std::vector<std::string> WindowQuery::RowSourceNames() const {
  std::vector<std::string> names;
  // Empty for a single source, which ExportText takes as a request without the "source" field.
  if (!all_) return names;
  for (const std::size_t source : merged_.Sources()) {
    names.push_back(AnsiToUtf8(sources_[source].name));
  }
  return names;
}

void WindowQuery::OnResultDoubleClicked() {
  const int row = CurrentRow();
  const std::optional<Result> result = ResultAt(row);
  ShowInPanes(result ? &*result : nullptr);
  // Counted from 1, with 0 for no row: row 0 gives 1, and CurrentRow's -1 gives 0.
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
  allSources_.Cancel();
  ++generation_;  // what it posted before is dropped too
  running_ = false;
}

bool WindowQuery::Stop() {
  if (!running_) return false;
  // Cancel drops whatever was still posted, so no later report will set the panes or buttons; the
  // lines below do it directly.
  Cancel();
  c_.statePane->setText(QStringLiteral("状态：已取消"));
  c_.progressPane->setText(QStringLiteral("查询已停止"));
  c_.queryButton->setEnabled(true);
  // Must come before the button line, which counts the rows this leaves in the list.
  ShowKeptRows();
  // Continues after the stopped group: its rows found stay listed.
  c_.moreButton->setEnabled(list_.topLevelItemCount() > 0);
  return true;
}

// Rows posted before the stop may not have reached the list, and the list may
// still hold an earlier query's: it is rebuilt from what the engine kept, so
// that every row shown is one the panes, "查看原文" and the copies serve.
void WindowQuery::ShowKeptRows() {
  if (all_) {
    // Merged afresh from every source's own results, so that rows whose reports were dropped are
    // included.
    merged_.Reset(allSources_.Count());
    for (std::size_t source = 0; source < allSources_.Count(); ++source) {
      merged_.Update(source, allSources_.ResultsOf(source));
    }
  }
  const std::vector<Result> kept = Results();
  const std::vector<std::size_t> sources = all_ ? merged_.Sources() : std::vector<std::size_t>();
  // Read before the list is cleared, which would lose the current row; no current row (-1) becomes
  // 0.
  const int current = std::max(CurrentRow(), 0);
  selectedRow_ = 0;
  list_.clear();
  if (kept.empty()) {
    ClearDetailPanes(*c_.questionPane, *c_.answerPane);
    return;
  }
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(kept.size()));
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // sources runs parallel to kept, so index i names the source of the same row.
    items.append(NewRow(ShownCells({kept[i].title, kept[i].abstract}),
                        all_ ? std::optional(sources[i]) : std::nullopt));
  }
  list_.addTopLevelItems(items);
  // If row 7 was current and only 5 rows were kept, row 0 is chosen instead.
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
    // Only the query button comes back below when busy ends; the "more" button waits for ApplyEnd
    // or Stop, which know whether rows are listed.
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
  // Shortened before posting, so a huge cell is cut on the caller's thread and never copied whole
  // to the window's.
  for (const RowCells& row : rows) shown.push_back(ShownCells(row));
  Post([this, shown = std::move(shown)] {
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(shown.size()));
    for (const RowCells& row : shown) items.append(NewRow(row, std::nullopt));
    // One insertion, one layout pass.
    list_.addTopLevelItems(items);
  });
}

void WindowQuery::CellsChanged(const std::vector<CellUpdate>& cells) {
  std::vector<CellUpdate> shown = cells;
  for (CellUpdate& cell : shown) cell.text = ShownText(cell.text);
  Post([this, shown = std::move(shown)] {
    for (const CellUpdate& cell : shown) {
      // topLevelItem returns null for a row the list does not hold, and that update is then
      // skipped.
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
  // Reads and resets the flag in one step, so the early return below cannot leave it set for the
  // next query.
  const bool more = std::exchange(more_, false);
  const std::size_t listed = engine_.Results().size();
  c_.moreButton->setEnabled(listed > 0);
  if (end.completed) {
    // Appended to the text already in the pane, so the last progress report must have been applied
    // first.
    c_.progressPane->setText(c_.progressPane->text() +
                             QStringLiteral("，共列出%1条结果").arg(listed));
  }
  // A further group leaves the row shown where it was, whether it found rows
  // or not.
  if (more && list_.currentItem() != nullptr) return;
  if (!end.completed) {
    // Nothing of an earlier query stays.
    if (engine_.Results().empty()) list_.clear();
    // After an incomplete run the panes are emptied even when some rows stay listed, and no row
    // counts as selected.
    ClearDetailPanes(*c_.questionPane, *c_.answerPane);
    selectedRow_ = 0;
    return;
  }
  // Row 0 current and shown, as a double-click on it shows it.
  list_.setCurrentItem(list_.topLevelItem(0));
  if (end.first) {
    ShowInPanes(&*end.first);
    // Row 0 in the 1-based count, the same value a double-click on it would give.
    selectedRow_ = 1;
  }
}

}  // namespace quenlit
