#include "query/opening_state.h"

#include <array>

#include "platform/control_names.h"
#include "query/rich_text.h"
#include "query/source_table.h"
#include "query/system_texts.h"
#include "text/encoding.h"

namespace quenlit {
namespace {

struct PageRadio {
  std::string_view name;
  int pages;
  std::string_view caption;  // UTF-8
};
constexpr std::array<PageRadio, 4> kPageRadios = {{{names::kOnePageRadio, 1, "加载单页"},
                                                   {names::kTwoPagesRadio, 2, "加载双页"},
                                                   {names::kThreePagesRadio, 3, "加载三页"},
                                                   {names::kFivePagesRadio, 5, "加载五页"}}};

}  // namespace

void SetOpeningState(Controls& controls) {
  LoadSourceTable(controls);
  for (const PageRadio& radio : kPageRadios)
    controls.SetText(radio.name, Utf8ToAnsi(radio.caption));
  SetPageCount(controls, 2);
  controls.SetText(names::kQueryButton, Texts().queryCaption);
  controls.SetEnabled(names::kQueryButton, true);
  controls.SetText(names::kViewOriginalButton, Utf8ToAnsi("查看原文"));
  controls.ClearItems(names::kSuggestionList);
  controls.SetVisible(names::kSuggestionList, false);
  controls.DeleteAllRows(names::kResultList);
  controls.SetPaneText(names::kStatusBar, 0, Texts().stateIdle);
  controls.SetPaneText(names::kStatusBar, 1, Text());
  controls.SetRichText(names::kQuestionPane, ColouredRtf("#0" + Utf8ToAnsi("问题：")));
  controls.SetRichText(names::kAnswerPane, ColouredRtf("#0" + Utf8ToAnsi("回答：")));
}

bool SetPageCount(Controls& controls, int pages) {
  bool known = false;
  for (const PageRadio& radio : kPageRadios) known = known || radio.pages == pages;
  if (!known) return false;
  for (const PageRadio& radio : kPageRadios) controls.SetChecked(radio.name, radio.pages == pages);
  return true;
}

}  // namespace quenlit
