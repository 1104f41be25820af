#include "ui/sizing_rule.h"

#include <gtest/gtest.h>

namespace quenlit {
namespace {

// A rectangle 700 x 400, below the minimum both ways.
constexpr SizingRect kSmall{100, 100, 800, 500};

struct EdgeCase {
  int edge;
  SizingRect kept;
};

TEST(SizingRuleTest, GrowsTheDraggedSidesBackToTheMinimum) {
  const EdgeCase cases[] = {
      {kEdgeLeft, {28, 100, 800, 500}},    // right edge stays, height untouched
      {kEdgeRight, {100, 100, 872, 500}},  // left edge stays
      {kEdgeTop, {100, 4, 800, 500}},      // width untouched although below 772
      {kEdgeTopLeft, {28, 4, 800, 500}},
      {kEdgeTopRight, {100, 4, 872, 500}},
      {kEdgeBottom, {100, 100, 800, 596}},  // width untouched although below 772
      {kEdgeBottomLeft, {28, 100, 800, 596}},
      {kEdgeBottomRight, {100, 100, 872, 596}},
      {0, kSmall},  // not an edge: nothing changes
      {9, kSmall},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.edge);
    EXPECT_EQ(KeepMinimumTrackSize(kSmall, c.edge), c.kept);
  }
}

TEST(SizingRuleTest, LeavesSizesAtOrAboveTheMinimum) {
  const SizingRect exact{-10, 20, -10 + kMinTrackWidth, 20 + kMinTrackHeight};
  const SizingRect large{0, 0, 1600, 1000};
  for (int edge = kEdgeLeft; edge <= kEdgeBottomRight; ++edge) {
    EXPECT_EQ(KeepMinimumTrackSize(exact, edge), exact) << edge;
    EXPECT_EQ(KeepMinimumTrackSize(large, edge), large) << edge;
  }
}

TEST(SizingRuleTest, DraggingTheLeftEdgeOfAWideWindowStopsAtTheMinimum) {
  // An 800-pixel window whose left edge is dragged 100 pixels to the right.
  const SizingRect dragged{150, 50, 850, 546};
  const SizingRect kept = KeepMinimumTrackSize(dragged, kEdgeLeft);
  EXPECT_EQ(kept.right, 850);
  EXPECT_EQ(kept.Width(), 772);
  EXPECT_EQ(kept.Height(), 496);
}

TEST(SizingRuleTest, TellsTheDraggedEdgeFromTheSidesThatMoved) {
  const SizingRect before{100, 100, 900, 700};
  const struct {
    SizingRect after;
    int edge;
  } cases[] = {
      {{150, 100, 900, 700}, kEdgeLeft},
      {{100, 100, 850, 700}, kEdgeRight},
      {{100, 150, 900, 700}, kEdgeTop},
      {{100, 100, 900, 650}, kEdgeBottom},
      {{150, 150, 900, 700}, kEdgeTopLeft},
      {{100, 150, 850, 700}, kEdgeTopRight},
      {{150, 100, 900, 650}, kEdgeBottomLeft},
      {{100, 100, 850, 650}, kEdgeBottomRight},
      {{0, 0, 700, 500}, kEdgeBottomRight},  // moved and resized at once
      {before, kEdgeBottomRight},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DraggedEdge(before, c.after), c.edge)
        << c.after.left << "," << c.after.top << "," << c.after.right << "," << c.after.bottom;
  }
}

}  // namespace
}  // namespace quenlit
