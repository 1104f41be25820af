#include "platform/memory_controls.h"

#include <gtest/gtest.h>

#include <thread>

namespace quenlit {
namespace {

TEST(MemoryControls, ControlsAppearEmptyVisibleAndEnabledOnFirstUse) {
  MemoryControls controls;
  EXPECT_EQ(controls.GetText("x"), "");
  EXPECT_TRUE(controls.IsVisible("x"));
  EXPECT_TRUE(controls.IsEnabled("x"));
  EXPECT_FALSE(controls.IsChecked("x"));
  EXPECT_EQ(controls.CurrentIndex("x"), -1);
  EXPECT_EQ(controls.RowCount("x"), 0);
  EXPECT_EQ(controls.Cell("x", 0, 0), "");
  EXPECT_EQ(controls.ItemText("x", 0), "");
  EXPECT_EQ(controls.PaneText("x", 1), "");
  controls.SetVisible("x", false);
  controls.SetEnabled("x", false);
  controls.SetChecked("x", true);
  controls.SetText("x", "abc");
  EXPECT_FALSE(controls.IsVisible("x"));
  EXPECT_FALSE(controls.IsEnabled("x"));
  EXPECT_TRUE(controls.IsChecked("x"));
  EXPECT_EQ(controls.GetText("x"), "abc");
}

TEST(MemoryControls, CurrentIndexStaysWithinItemsOrRows) {
  MemoryControls controls;
  controls.SetCurrentIndex("combo", 0);
  EXPECT_EQ(controls.CurrentIndex("combo"), -1) << "no items yet";
  controls.AddItem("combo", "a");
  controls.AddItem("combo", "b");
  controls.SetCurrentIndex("combo", 1);
  EXPECT_EQ(controls.CurrentIndex("combo"), 1);
  EXPECT_EQ(controls.ItemCount("combo"), 2);
  EXPECT_EQ(controls.ItemText("combo", 1), "b");
  controls.SetCurrentIndex("combo", 2);
  EXPECT_EQ(controls.CurrentIndex("combo"), -1);
  controls.ClearItems("combo");
  EXPECT_EQ(controls.ItemCount("combo"), 0);

  EXPECT_EQ(controls.InsertRow("list"), 0);
  EXPECT_EQ(controls.InsertRow("list"), 1);
  controls.SetCurrentIndex("list", 0);
  EXPECT_EQ(controls.CurrentIndex("list"), 0);
  controls.DeleteAllRows("list");
  EXPECT_EQ(controls.CurrentIndex("list"), -1);
}

TEST(MemoryControls, CellsOfMissingRowsAreNotCreated) {
  MemoryControls controls;
  controls.SetCell("list", 0, 1, "lost");
  EXPECT_EQ(controls.RowCount("list"), 0);
  const int row = controls.InsertRow("list");
  controls.SetCell("list", row, 1, "b");
  controls.SetCell("list", row, -1, "lost");
  controls.SetCell("list", row + 1, 0, "lost");
  EXPECT_EQ(controls.Cell("list", row, 0), "");
  EXPECT_EQ(controls.Cell("list", row, 1), "b");
  EXPECT_EQ(controls.RowCount("list"), 1);
}

TEST(MemoryControls, RecordsPaneTextsInOrderAndCallsHooks) {
  MemoryControls controls;
  std::vector<MemoryControls::PaneWrite> seen;
  std::vector<std::string> changed;
  controls.SetPaneHook([&](const MemoryControls::PaneWrite& write) {
    seen.push_back(write);
    EXPECT_EQ(controls.PaneText(write.statusBar, write.pane), write.text) << "hook runs unlocked";
  });
  controls.SetTextChangedHook([&](std::string_view name) { changed.emplace_back(name); });
  controls.SetPaneText("bar", 0, "a");
  controls.SetPaneText("bar", 1, "b");
  controls.SetPaneText("bar", 1, "c");
  controls.SetText("box", "typed");
  controls.SetText("box", "typed");
  const std::vector<MemoryControls::PaneWrite> expected = {
      {"bar", 0, "a"}, {"bar", 1, "b"}, {"bar", 1, "c"}};
  EXPECT_EQ(controls.PaneWrites(), expected);
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(controls.PaneText("bar", 1), "c");
  EXPECT_EQ(changed, (std::vector<std::string>{"box", "box"}));
}

TEST(MemoryControls, OpensOnlyWebAddressesAndCountsBusyCursors) {
  MemoryControls controls;
  controls.OpenAddress("https://example.com/a");
  controls.OpenAddress("file:///etc/passwd");
  controls.OpenAddress("javascript:alert(1)");
  controls.OpenAddress("");
  controls.ShowBusyCursor();
  EXPECT_EQ(controls.OpenedAddresses(), std::vector<Text>{"https://example.com/a"});
  EXPECT_EQ(controls.BusyCursorCount(), 1);
}

TEST(MemoryControls, TwoThreadsMayWriteAtOnce) {
  MemoryControls controls;
  auto writer = [&controls](const char* bar) {
    for (int i = 0; i < 500; ++i) {
      controls.SetPaneText(bar, 1, std::to_string(i));
      controls.SetCell("list", controls.InsertRow("list"), 0, bar);
    }
  };
  std::thread a(writer, "a"), b(writer, "b");
  a.join();
  b.join();
  EXPECT_EQ(controls.RowCount("list"), 1000);
  EXPECT_EQ(controls.PaneWrites().size(), 1000u);
  EXPECT_EQ(controls.PaneText("a", 1), "499");
}

}  // namespace
}  // namespace quenlit
