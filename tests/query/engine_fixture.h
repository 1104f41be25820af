#pragma once
// An engine on in-memory controls in the window's opening state, with the
// fixture sites standing in for the search sites.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "fixture_sites.h"
#include "gbk_literal.h"
#include "platform/control_names.h"
#include "platform/memory_controls.h"
#include "query/opening_state.h"
#include "query/query_engine.h"

namespace quenlit::testing {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { SetOpeningState(controls_); }

  // Picks `source` and `pages`, types `keyword` (UTF-8) and runs the query to its end.
  void Query(int source, int pages, std::string_view keyword) {
    Start(source, pages, keyword);
    engine_.WaitForQuery();
  }
  void Start(int source, int pages, std::string_view keyword) {
    controls_.SetCurrentIndex(names::kSourceCombo, source);
    engine_.SelectSource();
    ASSERT_TRUE(SetPageCount(controls_, pages));
    controls_.SetText(names::kKeywordBox, G(keyword));
    engine_.OnQueryClicked();
  }
  Text Cell(int row, int column) { return controls_.Cell(names::kResultList, row, column); }
  // Texts written to pane `pane`, in order.
  std::vector<Text> Pane(int pane) const {
    std::vector<Text> texts;
    for (const auto& write : controls_.PaneWrites()) {
      if (write.statusBar == names::kStatusBar && write.pane == pane) texts.push_back(write.text);
    }
    return texts;
  }

  test::FixtureSites sites_;  // first: the source table takes its hosts
  MemoryControls controls_;
  QueryEngine engine_{controls_};
};

}  // namespace quenlit::testing
