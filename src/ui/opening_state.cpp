/*
 * Fills the window's controls for the start and later reads them back as search requests. The link
 * between the two is the source box's index: item i is row i of the table, and the one item after
 * them, at index table.size(), stands for every source. Each function given a table therefore
 * needs the same one that SetOpeningState listed.
 */
#include "ui/opening_state.h"

#include <algorithm>
#include <array>

#include "platform/qt/qt_text.h"
#include "query/source_request.h"
#include "ui/detail_panes.h"

namespace quenlit {

void SetOpeningState(const WindowControls& c, std::span<const SourceRow> table) {
  c.sourceCombo->clear();
  for (const SourceRow& row : table) c.sourceCombo->addItem(ToQString(row.name));
  c.sourceCombo->addItem(QString::fromUtf8(kAllSourcesItem));
  c.sourceCombo->setCurrentIndex(0);
  constexpr std::array<const char*, 4> captions = {"加载单页", "加载双页", "加载三页", "加载五页"};
  // Each radio takes the caption at its own index, so there must be no more radios than captions.
  for (std::size_t i = 0; i < c.pageRadios.size(); ++i) {
    c.pageRadios[i]->setText(QString::fromUtf8(captions[i]));
  }
  c.pageRadios[1]->setChecked(true);
  c.queryButton->setText(QStringLiteral("查询"));
  c.queryButton->setEnabled(true);
  c.viewOriginalButton->setText(QStringLiteral("查看原文"));
  c.moreButton->setText(QStringLiteral("更多结果"));
  c.moreButton->setEnabled(false);
  c.timeCombo->clear();
  for (const TimeSpan span : kTimeSpans) c.timeCombo->addItem(ToQString(TimeSpanLabel(span)));
  c.timeCombo->setCurrentIndex(0);
  // Called once both boxes are filled, because it reads the source box's current item to decide.
  TimeRangeFollowsSource(c, table);
  c.suggestionList->clear();
  c.suggestionList->hide();
  c.resultList->clear();
  c.statePane->setText(QStringLiteral("状态："));
  c.progressPane->clear();
  ClearDetailPanes(*c.questionPane, *c.answerPane);
}

namespace {

// The request for row `source` of `table` as the other controls show it.
SearchRequest RequestFor(const WindowControls& c, std::span<const SourceRow> table, int source) {
  // Stays 0 when no radio is checked.
  int pages = 0;
  for (std::size_t i = 0; i < c.pageRadios.size(); ++i) {
    if (c.pageRadios[i]->isChecked()) pages = kPageRadioCounts[i];
  }
  SearchRequest request = SourceRequest(table, source, pages, ToText(c.keywordBox->text()));
  const int span = c.timeCombo->currentIndex();
  // A disabled box still has a current item, so being enabled is what decides whether a range is
  // sent. The index is -1 when nothing is current.
  if (c.timeCombo->isEnabled() && span >= 0 && span < static_cast<int>(kTimeSpans.size())) {
    request.timeRange = RangeEnding(kTimeSpans[static_cast<std::size_t>(span)], UnixNow());
  }
  return request;
}

}  // namespace

SearchRequest ShownRequest(const WindowControls& c, std::span<const SourceRow> table) {
  return RequestFor(c, table, c.sourceCombo->currentIndex());
}

std::vector<SearchRequest> ShownRequests(const WindowControls& c,
                                         std::span<const SourceRow> table) {
  if (!AllSourcesShown(c, table)) return {ShownRequest(c, table)};
  std::vector<SearchRequest> requests;
  // The row is passed in rather than picked in the box, so the box does not change: with 3 rows
  // and item 3 showing, requests come for rows 0, 1 and 2.
  for (std::size_t i = 0; i < table.size(); ++i) {
    requests.push_back(RequestFor(c, table, static_cast<int>(i)));
  }
  return requests;
}

bool AllSourcesShown(const WindowControls& c, std::span<const SourceRow> table) {
  // With an empty table the last item sits at index 0, equal to the table's size; the first test
  // keeps that from counting as every source.
  return !table.empty() && c.sourceCombo->currentIndex() == static_cast<int>(table.size());
}

void TimeRangeFollowsSource(const WindowControls& c, std::span<const SourceRow> table) {
  const int source = c.sourceCombo->currentIndex();
  const auto limits = [](const SourceRow& row) { return !row.timeRange.empty(); };
  // False for the item after the table's rows, whose index is out of range here. all_of would hold
  // for an empty table, but AllSourcesShown has already ruled that out.
  const bool one = source >= 0 && source < static_cast<int>(table.size()) &&
                   limits(table[static_cast<std::size_t>(source)]);
  // As the command line refuses a time range for every source unless each can take it.
  c.timeCombo->setEnabled(one || (AllSourcesShown(c, table) && std::ranges::all_of(table, limits)));
}

std::string SourcesProblemText(std::span<const std::string> problems) {
  if (problems.empty()) return {};
  std::string shown = problems.front();
  // Three problems show the first and then "（另有2个问题）".
  if (problems.size() > 1) shown += "（另有" + std::to_string(problems.size() - 1) + "个问题）";
  return shown;
}

}  // namespace quenlit
