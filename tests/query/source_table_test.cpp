#include "query/source_table.h"

#include <gtest/gtest.h>

#include "gbk_literal.h"
#include "platform/control_names.h"
#include "platform/memory_controls.h"
#include "query/opening_state.h"

namespace quenlit {
namespace {

using testing::G;

const std::array<std::string_view, 5> kBoxes = {
    names::kSearchAddressBox, names::kQuestionPatternBox, names::kAnswerPatternBox,
    names::kAddressPatternBox, names::kAddressPrefixBox};

std::array<Text, 5> ActiveSource(Controls& controls) {
  std::array<Text, 5> boxes;
  for (std::size_t i = 0; i < kBoxes.size(); ++i) boxes[i] = controls.GetText(kBoxes[i]);
  return boxes;
}

std::array<Text, 5> RowValues(const SourceRow& row) {
  return {row.searchAddress, row.questionPattern, row.answerPattern, row.addressPattern,
          row.addressPrefix};
}

TEST(SourceTable, RowsCarryTheHostsAndPatterns) {
  SiteHosts hosts;
  hosts.WebSearchHost = "127.0.0.1:8443";
  const auto table = SourceTable(hosts);
  EXPECT_EQ(table[0].name, G("百度经验"));
  EXPECT_EQ(table[4].name, G("百度一下"));
  EXPECT_EQ(table[0].searchAddress, "https://jingyan.baidu.com/search?word=");
  EXPECT_EQ(table[0].questionPattern,
            R"re(target="_blank">(.*?)</a>.*\n<span class="succ-times">)re");
  EXPECT_EQ(table[1].searchAddress,
            "https://zhidao.baidu.com/search?ct=17&pn=0&tn=ikaslist&rn=10&fr=wwwt&word=");
  EXPECT_EQ(table[1].answerPattern, G("答：</i>(.*?)</dd>"));
  std::string tenSpaces;
  for (int i = 0; i < 10; ++i) tenSpaces += R"(\s)";
  EXPECT_EQ(table[2].questionPattern, R"re(" target="_blank">(.*?)</a>)re" + tenSpaces + R"(\s*)");
  EXPECT_EQ(table[2].addressPrefix, "https://baike.baidu.com");
  EXPECT_EQ(table[3].addressPattern,
            R"re(<a href="https://wenku.baidu.com/view(.*?).from=search")re");
  EXPECT_EQ(table[4].questionPattern,
            R"re(c-abstract">(.*?)</div>.*?{"title":"(.*?)","url":"(.*?)"}')re");
  EXPECT_EQ(table[4].addressPattern,
            R"re(http://127.0.0.1:8443/link.url=(.*?)" class="c-showurl)re");
  EXPECT_EQ(table[4].addressPrefix, "https://127.0.0.1:8443/link?url=");
}

TEST(SourceTable, PickingASourceCopiesItsRowIntoTheActiveBoxes) {
  MemoryControls controls;
  SetOpeningState(controls);
  const auto table = SourceTable();
  EXPECT_EQ(ActiveSource(controls), RowValues(table[0])) << "row 0 before any pick";
  EXPECT_EQ(controls.ItemCount(names::kSourceCombo), 5);
  EXPECT_EQ(controls.ItemText(names::kSourceCombo, 2), G("百度百科"));
  EXPECT_EQ(controls.RowCount(names::kSourceTable), 5);
  EXPECT_EQ(controls.Cell(names::kSourceTable, 3, 0), G("百度文库"));

  for (int pick : {2, 0, 4, 4, 1}) {
    controls.SetCurrentIndex(names::kSourceCombo, pick);
    SelectSource(controls);
    EXPECT_EQ(ActiveSource(controls), RowValues(table[pick])) << "pick " << pick;
  }
  controls.ClearItems(names::kSourceCombo);  // no current item
  SelectSource(controls);
  EXPECT_EQ(ActiveSource(controls), RowValues(table[1]));
}

TEST(OpeningState, IsTheWindowsOpeningState) {
  MemoryControls controls;
  controls.InsertRow(names::kResultList);
  controls.AddItem(names::kSuggestionList, "old");
  SetOpeningState(controls);
  EXPECT_EQ(controls.CurrentIndex(names::kSourceCombo), 0);
  EXPECT_TRUE(controls.IsChecked(names::kTwoPagesRadio));
  for (auto radio : {names::kOnePageRadio, names::kThreePagesRadio, names::kFivePagesRadio}) {
    EXPECT_FALSE(controls.IsChecked(radio));
  }
  EXPECT_TRUE(controls.IsEnabled(names::kQueryButton));
  EXPECT_EQ(controls.GetText(names::kQueryButton), G("查询"));
  EXPECT_FALSE(controls.IsVisible(names::kSuggestionList));
  EXPECT_EQ(controls.ItemCount(names::kSuggestionList), 0);
  EXPECT_EQ(controls.RowCount(names::kResultList), 0);
  EXPECT_EQ(controls.PaneText(names::kStatusBar, 0), G("状态："));
  EXPECT_EQ(controls.PaneText(names::kStatusBar, 1), "");

  EXPECT_TRUE(SetPageCount(controls, 5));
  EXPECT_TRUE(controls.IsChecked(names::kFivePagesRadio));
  EXPECT_FALSE(controls.IsChecked(names::kTwoPagesRadio));
  EXPECT_FALSE(SetPageCount(controls, 4));
  EXPECT_TRUE(controls.IsChecked(names::kFivePagesRadio));
}

}  // namespace
}  // namespace quenlit
