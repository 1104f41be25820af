/*
 * Two pure functions on rectangles: DraggedEdge infers which edge moved, and KeepMinimumTrackSize
 * takes such an edge to decide which side gives way.
 */
#include "ui/sizing_rule.h"

namespace quenlit {

SizingRect KeepMinimumTrackSize(SizingRect dragged, int edge, int minWidth, int minHeight) {
  if (dragged.Width() < minWidth) {
    if (edge == kEdgeLeft || edge == kEdgeTopLeft || edge == kEdgeBottomLeft) {
      // With the default minimum, a left-edge drag to left 100, right 600 is 500 wide, so left
      // becomes 600 - 772 = -172 and right stays.
      dragged.left = dragged.right - minWidth;
    } else if (edge == kEdgeRight || edge == kEdgeTopRight || edge == kEdgeBottomRight) {
      dragged.right = dragged.left + minWidth;
    }
  }
  if (dragged.Height() < minHeight) {
    if (edge == kEdgeTop || edge == kEdgeTopLeft || edge == kEdgeTopRight) {
      dragged.top = dragged.bottom - minHeight;
    } else if (edge == kEdgeBottom || edge == kEdgeBottomLeft || edge == kEdgeBottomRight) {
      dragged.bottom = dragged.top + minHeight;
    }
  }
  return dragged;
}

int DraggedEdge(const SizingRect& before, const SizingRect& after) {
  // The side of one axis that moved alone: -1 the near side, +1 the far side,
  // 0 neither (or both).
  auto side = [](bool nearMoved, bool farMoved) {
    // Both sides moving counts as neither, since the axis was then shifted rather than dragged by
    // one side.
    return nearMoved == farMoved ? 0 : nearMoved ? -1 : 1;
  };
  const int horizontal = side(before.left != after.left, before.right != after.right);
  const int vertical = side(before.top != after.top, before.bottom != after.bottom);
  if (vertical < 0) {
    return horizontal < 0 ? kEdgeTopLeft : horizontal > 0 ? kEdgeTopRight : kEdgeTop;
  }
  if (vertical > 0) {
    return horizontal < 0 ? kEdgeBottomLeft : horizontal > 0 ? kEdgeBottomRight : kEdgeBottom;
  }
  if (horizontal != 0) return horizontal < 0 ? kEdgeLeft : kEdgeRight;
  // With no single side on either axis this corner makes KeepMinimumTrackSize grow right and
  // bottom only.
  return kEdgeBottomRight;
}

}  // namespace quenlit
