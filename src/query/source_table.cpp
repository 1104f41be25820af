#include "query/source_table.h"

#include "platform/control_names.h"
#include "text/encoding.h"

namespace quenlit {
namespace {

// The hidden boxes, in the order of the table's columns 1..5.
constexpr std::array<std::string_view, 5> kActiveSourceBoxes = {
    names::kSearchAddressBox, names::kQuestionPatternBox, names::kAnswerPatternBox,
    names::kAddressPatternBox, names::kAddressPrefixBox};

// The row in UTF-8, as written below; hosts are inserted as plain text, dots
// unescaped.
SourceRow Row(std::string_view name, const std::string& searchAddress,
              std::string_view questionPattern, std::string_view answerPattern,
              const std::string& addressPattern, const std::string& addressPrefix) {
  return {Utf8ToAnsi(name),          Utf8ToAnsi(searchAddress),  Utf8ToAnsi(questionPattern),
          Utf8ToAnsi(answerPattern), Utf8ToAnsi(addressPattern), Utf8ToAnsi(addressPrefix)};
}

}  // namespace

std::array<SourceRow, kSourceCount> SourceTable(const SiteHosts& hosts) {
  const std::string experience = "https://" + hosts.ExperienceSiteHost;
  const std::string answers = "https://" + hosts.AnswersSiteHost;
  const std::string encyclopedia = "https://" + hosts.EncyclopediaSiteHost;
  const std::string library = "https://" + hosts.LibrarySiteHost;
  const std::string web = "https://" + hosts.WebSearchHost;
  return {
      Row("百度经验", experience + "/search?word=",
          R"re(target="_blank">(.*?)</a>.*\n<span class="succ-times">)re",
          R"re(<span class="abstract">(.*?)</span><br>)re", R"re(<a href="/article(.*?)")re",
          experience + "/article"),
      Row("百度知道", answers + "/search?ct=17&pn=0&tn=ikaslist&rn=10&fr=wwwt&word=",
          R"re(class="ti">(.*?)</a>)re", R"re(答：</i>(.*?)</dd>)re", R"re(question(.*?).fr)re",
          answers + "/question"),
      Row("百度百科", encyclopedia + "/search?pn=0&rn=0&enc=utf8&word=",
          R"re(" target="_blank">(.*?)</a>\s\s\s\s\s\s\s\s\s\s\s*)re",
          R"re(<p class="result-summary">(.*?)</p>)re", R"re(result-title" href="(.*?)")re",
          encyclopedia),
      Row("百度文库", library + "/search?word=", R"re(title="(.*?)"\s*target="_blank")re",
          R"re(<p class="summary lh21">(.*?)</p>)re",
          R"re(<a href=")re" + library + R"re(/view(.*?).from=search")re", library + "/view"),
      Row("百度一下",
          web + "/s?wd=", R"re(c-abstract">(.*?)</div>.*?{"title":"(.*?)","url":"(.*?)"}')re",
          R"re(c-abstract">(.*?)</div>)re",
          "http://" + hosts.WebSearchHost + R"re(/link.url=(.*?)" class="c-showurl)re",
          web + "/link?url="),
  };
}

void LoadSourceTable(Controls& controls) {
  const auto table = SourceTable();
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
  // The selection is read afresh before each comparison; a pick that lands
  // mid-loop may copy a second row.
  for (int index = 0; index < kSourceCount; ++index) {
    if (controls.CurrentIndex(names::kSourceCombo) != index) continue;
    for (int column = 1; column <= 5; ++column) {
      controls.SetText(kActiveSourceBoxes[column - 1],
                       controls.Cell(names::kSourceTable, index, column));
    }
  }
}

}  // namespace quenlit
