#include "ui/opening_state.h"

#include <array>

#include "query/source_table.h"
#include "query/system_texts.h"
#include "text/encoding.h"
#include "ui/control_names.h"
#include "ui/detail_panes.h"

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

// The hidden boxes, in the order of the table's columns 1..5.
constexpr std::array<std::string_view, 5> kActiveSourceBoxes = {
    names::kSearchAddressBox, names::kQuestionPatternBox, names::kAnswerPatternBox,
    names::kAddressPatternBox, names::kAddressPrefixBox};

}  // namespace

void SetOpeningState(Controls& controls, std::span<const SourceRow> table) {
  LoadSourceTable(controls, table);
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
  ClearDetailPanes(controls);
}

bool SetPageCount(Controls& controls, int pages) {
  bool known = false;
  for (const PageRadio& radio : kPageRadios) known = known || radio.pages == pages;
  if (!known) return false;
  for (const PageRadio& radio : kPageRadios) controls.SetChecked(radio.name, radio.pages == pages);
  return true;
}

void LoadSourceTable(Controls& controls, std::span<const SourceRow> table) {
  controls.DeleteAllRows(names::kSourceTable);
  controls.ClearItems(names::kSourceCombo);
  for (const SourceRow& row : table) {
    const int r = controls.InsertRow(names::kSourceTable);
    const std::array<const Text*, 6> cells = {
        &row.name,          &row.searchAddress,  &row.questionPattern,
        &row.answerPattern, &row.addressPattern, &row.addressPrefix};
    for (int column = 0; column < 6; ++column) {
      controls.SetCell(names::kSourceTable, r, column, *cells[column]);
    }
    controls.AddItem(names::kSourceCombo, row.name);
  }
  controls.SetCurrentIndex(names::kSourceCombo, 0);
  SelectSource(controls);
}

void SelectSource(Controls& controls) {
  const int index = controls.CurrentIndex(names::kSourceCombo);
  if (index < 0 || index >= controls.RowCount(names::kSourceTable)) return;
  for (int column = 1; column <= 5; ++column) {
    controls.SetText(kActiveSourceBoxes[column - 1],
                     controls.Cell(names::kSourceTable, index, column));
  }
}

SearchRequest ReadSearchRequest(Controls& controls, std::span<const SourceRow> table) {
  SearchRequest request;
  request.source = controls.CurrentIndex(names::kSourceCombo);
  if (request.source >= 0 && static_cast<std::size_t>(request.source) < table.size()) {
    request.row.traits = table[static_cast<std::size_t>(request.source)].traits;
    request.row.layout = table[static_cast<std::size_t>(request.source)].layout;
  }
  request.row.name = controls.GetText(names::kSourceCombo);
  request.row.searchAddress = controls.GetText(names::kSearchAddressBox);
  request.row.questionPattern = controls.GetText(names::kQuestionPatternBox);
  request.row.answerPattern = controls.GetText(names::kAnswerPatternBox);
  request.row.addressPattern = controls.GetText(names::kAddressPatternBox);
  request.row.addressPrefix = controls.GetText(names::kAddressPrefixBox);
  request.pages = 0;
  for (const PageRadio& radio : kPageRadios) {
    if (controls.IsChecked(radio.name)) request.pages = radio.pages;
  }
  request.keyword = controls.GetText(names::kKeywordBox);
  return request;
}

}  // namespace quenlit
