#include "query/extraction.h"

#include <string>

#include "platform/control_names.h"
#include "platform/tick_count.h"
#include "query/answer_cell.h"
#include "query/decimal_text.h"
#include "query/detail_view.h"
#include "query/html_to_text.h"
#include "query/multi_replace.h"
#include "query/result_address.h"
#include "query/source_table.h"
#include "query/system_texts.h"
#include "text/regex_object.h"

namespace quenlit {
namespace {

constexpr int kStatePane = 0;
constexpr int kProgressPane = 1;

void ShowProgress(Controls& controls, const Text& text) {
  controls.SetPaneText(names::kStatusBar, kProgressPane, text);
}

void ReportFailure(Controls& controls) {
  ShowProgress(controls, Texts().queryFailed);
  controls.SetPaneText(names::kStatusBar, kStatePane, Texts().stateFailed);
  controls.SetEnabled(names::kQueryButton, true);
}

struct StageStart {
  std::string_view patternBox;
  const Text& progressText;
  bool addressOptions;  // no multiline, "#引号" as a double quote
  bool clearRows;
};

// What every stage does first: its pattern (read from its box now) run over
// the page, then its progress text. Returns the number of matches; 0 after
// reporting the failure.
int StartStage(Controls& controls, RegexObject& regex, const RegexSubject& page,
               const StageStart& stage) {
  const bool multiline = !stage.addressOptions;
  if (!regex.Create(controls.GetText(stage.patternBox), page,
                    {.multiline = multiline, .quoteMarker = stage.addressOptions})) {
    ReportFailure(controls);
    return 0;
  }
  const int n = regex.MatchCount();
  if (stage.clearRows) controls.DeleteAllRows(names::kResultList);
  ShowProgress(controls, stage.progressText);
  if (n == 0) ReportFailure(controls);
  return n;
}

// "查询到问题3：" and the group without its emphasis tags.
Text FoundText(const Text& prefix, int i, std::string_view group) {
  Text text = prefix;
  text += std::to_string(i);
  text += Texts().fullWidthColon;
  text += StatusCleanup(group);
  return text;
}

void AddWebSearchResult(Controls& controls, ResultStore& store, const RegexObject& regex, int i) {
  const int row = controls.InsertRow(names::kResultList);
  const std::string_view title = regex.SubMatchView(i, 2);
  controls.SetCell(names::kResultList, row, 0, HtmlToText(SpaceCleanup(ListMarks(title))));
  store.AppendQuestion(HtmlToText(SpaceCleanup(WebDetailMarks(title))));
  const std::string_view abstract = regex.SubMatchView(i, 1);
  controls.SetCell(names::kResultList, row, 1, HtmlToText(AbstractCleanup(ListMarks(abstract))));
  store.AppendAnswer(HtmlToText(AbstractCleanup(WebDetailMarks(abstract))));
  store.AppendAddress(Text(regex.SubMatchView(i, 3)));
}

void AddQuestion(Controls& controls, ResultStore& store, const RegexObject& regex, int i) {
  const std::string_view group = regex.SubMatchView(i, 1);
  const int row = controls.InsertRow(names::kResultList);
  controls.SetCell(names::kResultList, row, 0, SpaceCleanup(ListMarks(group)));
  store.AppendQuestion(SpaceCleanup(DetailMarks(group)));
}

}  // namespace

int ExtractQuestions(Controls& controls, ResultStore& store, const RegexSubject& page) {
  RegexObject regex;
  const int n = StartStage(controls, regex, page,
                           {names::kQuestionPatternBox, Texts().questionsStart, false, true});
  if (n == 0) return 0;
  const bool webSearch = controls.CurrentIndex(names::kSourceCombo) == kWebSearchSource;
  for (int i = 1; i <= n; ++i) {
    if (webSearch) {
      AddWebSearchResult(controls, store, regex, i);
    } else {
      AddQuestion(controls, store, regex, i);
    }
    ShowProgress(controls, FoundText(Texts().questionFound, i, regex.SubMatchView(i, 1)));
    controls.ProcessEvents();
  }
  return n;
}

int ExtractAnswers(Controls& controls, ResultStore& store, const RegexSubject& page) {
  RegexObject regex;
  const int n = StartStage(controls, regex, page,
                           {names::kAnswerPatternBox, Texts().answersStart, false, false});
  if (n == 0) return 0;
  // Only this worker adds rows, so the count holds for the whole stage.
  const int rows = controls.RowCount(names::kResultList);
  for (int i = 1; i <= n; ++i) {
    const std::string_view group = regex.SubMatchView(i, 1);
    if (i - 1 < rows) {
      controls.SetCell(
          names::kResultList, i - 1, 1,
          AnswerCell(group, controls.CurrentIndex(names::kSourceCombo) == kWebSearchSource));
    }
    if (controls.CurrentIndex(names::kSourceCombo) == kWebSearchSource) break;
    store.AppendAnswer(SpaceCleanup(DetailMarks(group)));
    ShowProgress(controls, FoundText(Texts().answerFound, i, group));
    controls.ProcessEvents();
  }
  store.PadAnswers(Texts().noAbstract);
  return n;
}

int MatchAddresses(Controls& controls, ResultStore& store, const RegexSubject& page) {
  RegexObject regex;
  const int n = StartStage(controls, regex, page,
                           {names::kAddressPatternBox, Texts().addressesStart, true, false});
  if (n == 0) return 0;
  const Text prefix = controls.GetText(names::kAddressPrefixBox);
  for (int i = 1; i <= n; ++i) {
    if (controls.CurrentIndex(names::kSourceCombo) == kWebSearchSource) break;
    const std::string_view group = regex.SubMatchView(i, 1);
    store.AppendAddress(ResultAddress(prefix, group));
    ShowProgress(controls, Texts().addressMatched + std::to_string(i) + Texts().matchedSuffix);
    controls.ProcessEvents();
  }
  ShowProgress(controls, ElapsedText(store.StartTick(), TickCount()));
  controls.SetPaneText(names::kStatusBar, kStatePane, Texts().stateDone);
  controls.SetEnabled(names::kQueryButton, true);
  controls.SetCurrentIndex(names::kResultList, 0);
  // The first row, shown as a double-click on it shows it.
  if (store.QuestionCount() >= 1) ShowSelectedResult(controls, store);
  return n;
}

Text ElapsedText(std::uint32_t startTick, std::uint32_t nowTick) {
  // Unsigned difference: right across the counter's wrap.
  const double seconds = static_cast<std::uint32_t>(nowTick - startTick) / 1000.0;
  return Texts().elapsedPrefix + DecimalText(seconds) + Texts().elapsedSuffix;
}

}  // namespace quenlit
