#include "query/query_worker.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/control_names.h"
#include "platform/tick_count.h"
#include "query/extraction.h"
#include "query/keyword_in_address.h"
#include "query/source_table.h"
#include "query/system_texts.h"
#include "text/encoding.h"
#include "text/regex_subject.h"
#include "web/com_fetch.h"
#include "web/inet_fetch.h"

namespace quenlit {
namespace {

struct PagePlan {
  std::string_view radioButton;
  int pages;
};
constexpr std::array<PagePlan, 4> kPagePlans = {{{names::kOnePageRadio, 1},
                                                 {names::kTwoPagesRadio, 2},
                                                 {names::kThreePagesRadio, 3},
                                                 {names::kFivePagesRadio, 5}}};

bool SendsUtf8(int source) {
  return source == 0 || source == 2 || source == 4;
}

// The joined pages of the source picked in "组合框1" (the selection is read
// before each of the five comparisons), made ready for the stages; nothing
// when no source is picked.
std::optional<RegexSubject> FetchPages(Controls& controls, int pages, const std::stop_token& stop) {
  std::optional<RegexSubject> subject;
  for (int source = 0; source < kSourceCount; ++source) {
    if (controls.CurrentIndex(names::kSourceCombo) != source) continue;
    Text joined;
    for (int page = 1; page <= pages; ++page) {
      if (stop.stop_requested()) return std::nullopt;
      const Text address = PageAddress(controls.GetText(names::kSearchAddressBox),
                                       controls.GetText(names::kKeywordBox), source, page);
      joined += source == 0 ? FetchText(address) : BytesToText(ComFetch(address));
    }
    // Once over the whole text: a character split across two pages' bodies
    // would not survive a conversion page by page. The conversion to code
    // page 936 and the one the stages' patterns need are one pass.
    subject = SendsUtf8(source) ? RegexSubject::FromUtf8(std::move(joined)) : RegexSubject(joined);
  }
  return subject;
}

}  // namespace

Text FetchText(const Text& address) {
  return BytesToText(InetFetch(address));
}

Text PageAddress(std::string_view searchAddress, std::string_view keyword, int source, int page) {
  Text address(searchAddress);
  address += source == 0 ? UrlEncode(keyword, true, true) : KeywordInAddress(keyword);
  if (page > 1) address += "&pn=" + std::to_string((page - 1) * 10);
  return address;
}

void RunQuery(Controls& controls, ResultStore& store, std::stop_token stop) {
  controls.ClearItems(names::kSuggestionList);
  controls.SetVisible(names::kSuggestionList, false);
  store.BeginQuery(TickCount());
  controls.ProcessEvents();
  store.SetSelectedRow(0);
  controls.SetPaneText(names::kStatusBar, 1, Texts().fetchingPages);
  // The three stages scan the same text: it is made ready for them once.
  std::optional<RegexSubject> page;
  for (const PagePlan& plan : kPagePlans) {
    if (!controls.IsChecked(plan.radioButton)) continue;
    if (auto pages = FetchPages(controls, plan.pages, stop)) {
      store.SetPageText(pages->SharedText());
      page = std::move(pages);
    }
  }
  if (stop.stop_requested()) return;
  // With no source picked the stages see the page text kept from before.
  if (!page) page.emplace(*store.PageText());
  if (ExtractQuestions(controls, store, *page) == 0 || stop.stop_requested()) return;
  ExtractAnswers(controls, store, *page);
  if (stop.stop_requested()) return;
  MatchAddresses(controls, store, *page);
}

}  // namespace quenlit
