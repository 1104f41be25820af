// A query on every source at once in the window: each source's rows are
// listed at its place once its group has ended, and pane 1 closes with the
// sources that listed nothing and why.

#include <QList>
#include <utility>

#include "platform/qt/qt_text.h"
#include "platform/tick_count.h"
#include "query/extraction.h"
#include "text/encoding.h"
#include "ui/detail_panes.h"
#include "ui/shown_text.h"
#include "ui/window_query.h"

namespace quenlit {

void WindowQuery::StartAll(std::vector<SearchRequest> requests) {
  // Rows come by source, not in list order: nothing of the last query stays
  // among them.
  list_.clear();
  merged_.Reset(requests.size());
  startTick_ = TickCount();
  ApplyState(QueryState::kBusy);
  allSources_.Start(std::move(requests));
  // Ends come through the queue, after this returns.
  groupsRunning_ = 0;
  for (std::size_t source = 0; source < allSources_.Count(); ++source) {
    if (allSources_.InGroup(source)) ++groupsRunning_;
  }
  if (groupsRunning_ == 0) ApplyAllEnd();
}

void WindowQuery::OnSourceEnded(std::size_t source) {
  ListSourceRows(source);
  if (groupsRunning_ > 0 && --groupsRunning_ == 0) ApplyAllEnd();
}

void WindowQuery::ListSourceRows(std::size_t source) {
  MergedRows::Insertion added = merged_.Update(source, allSources_.ResultsOf(source));
  if (added.rows.empty()) return;
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(added.rows.size()));
  for (const Result& result : added.rows) {
    items.append(NewRow({ShownText(result.title), ShownText(result.abstract)}, source));
  }
  // The current item stays what it was; the row the panes show moves with it.
  list_.insertTopLevelItems(added.at, items);
  if (selectedRow_ > added.at) selectedRow_ += static_cast<long>(added.rows.size());
}

// Mirrors the command line's closing lines: each source of the group that
// listed nothing is named with why; else how long the whole took.
Text WindowQuery::AllSourcesPaneText(bool anyDone) const {
  Text failures;
  for (std::size_t source = 0; source < allSources_.Count(); ++source) {
    if (!allSources_.InGroup(source)) continue;
    const SourceStatus status = allSources_.StatusOf(source);
    if (status.state == QueryState::kDone) continue;
    if (!failures.empty()) failures += Utf8ToAnsi("；");
    failures += sources_[source].name + Utf8ToAnsi("：") + status.progress;
  }
  if (!failures.empty() || !anyDone) return failures;
  return ElapsedText(startTick_, TickCount());
}

void WindowQuery::ApplyAllEnd() {
  running_ = false;
  const bool more = std::exchange(more_, false);
  bool anyDone = false;
  for (std::size_t source = 0; source < allSources_.Count(); ++source) {
    anyDone = anyDone || (allSources_.InGroup(source) &&
                          allSources_.StatusOf(source).state == QueryState::kDone);
  }
  ApplyState(anyDone ? QueryState::kDone : QueryState::kFailed);
  const std::size_t listed = merged_.Size();
  c_.moreButton->setEnabled(listed > 0);
  QString pane = ToQString(ShownText(AllSourcesPaneText(anyDone)));
  if (anyDone) pane += QStringLiteral("，共列出%1条结果").arg(listed);
  c_.progressPane->setText(pane);
  if (more && list_.currentItem() != nullptr) return;
  if (!anyDone || listed == 0) {
    ClearDetailPanes(*c_.questionPane, *c_.answerPane);
    selectedRow_ = 0;
    return;
  }
  list_.setCurrentItem(list_.topLevelItem(0));
  const std::optional<Result> first = merged_.At(0);
  ShowInPanes(first ? &*first : nullptr);
  selectedRow_ = 1;
}

}  // namespace quenlit
