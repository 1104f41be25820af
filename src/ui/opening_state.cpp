#include "ui/opening_state.h"

#include <array>

#include "platform/qt/qt_text.h"
#include "query/source_request.h"
#include "ui/detail_panes.h"

namespace quenlit {

void SetOpeningState(const WindowControls& c, std::span<const SourceRow> table) {
  c.sourceCombo->clear();
  for (const SourceRow& row : table) c.sourceCombo->addItem(ToQString(row.name));
  c.sourceCombo->setCurrentIndex(0);
  constexpr std::array<const char*, 4> captions = {"加载单页", "加载双页", "加载三页", "加载五页"};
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
  TimeRangeFollowsSource(c, table);
  c.suggestionList->clear();
  c.suggestionList->hide();
  c.resultList->clear();
  c.statePane->setText(QStringLiteral("状态："));
  c.progressPane->clear();
  ClearDetailPanes(*c.questionPane, *c.answerPane);
}

SearchRequest ShownRequest(const WindowControls& c, std::span<const SourceRow> table) {
  int pages = 0;
  for (std::size_t i = 0; i < c.pageRadios.size(); ++i) {
    if (c.pageRadios[i]->isChecked()) pages = kPageRadioCounts[i];
  }
  SearchRequest request =
      SourceRequest(table, c.sourceCombo->currentIndex(), pages, ToText(c.keywordBox->text()));
  const int span = c.timeCombo->currentIndex();
  if (c.timeCombo->isEnabled() && span >= 0 && span < static_cast<int>(kTimeSpans.size())) {
    request.timeRange = RangeEnding(kTimeSpans[static_cast<std::size_t>(span)], UnixNow());
  }
  return request;
}

void TimeRangeFollowsSource(const WindowControls& c, std::span<const SourceRow> table) {
  const int source = c.sourceCombo->currentIndex();
  c.timeCombo->setEnabled(source >= 0 && source < static_cast<int>(table.size()) &&
                          !table[static_cast<std::size_t>(source)].timeRange.empty());
}

std::string SourcesProblemText(std::span<const std::string> problems) {
  if (problems.empty()) return {};
  std::string shown = problems.front();
  if (problems.size() > 1) shown += "（另有" + std::to_string(problems.size() - 1) + "个问题）";
  return shown;
}

}  // namespace quenlit
