#pragma once
// The window's smallest outer size while the user drags an edge or a corner:
// the dragged rectangle grows back to the minimum on the side being dragged,
// so the opposite edge stays where it was.

namespace quenlit {

inline constexpr int kMinTrackWidth = 772;
inline constexpr int kMinTrackHeight = 496;

// The edge or corner being dragged, numbered as the desktop's sizing messages
// number them.
enum SizingEdge : int {
  kEdgeLeft = 1,
  kEdgeRight = 2,
  kEdgeTop = 3,
  kEdgeTopLeft = 4,
  kEdgeTopRight = 5,
  kEdgeBottom = 6,
  kEdgeBottomLeft = 7,
  kEdgeBottomRight = 8,
};

// Outer window rectangle in screen pixels; right and bottom are exclusive.
struct SizingRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const SizingRect&) const = default;
};

// `dragged` with its width raised to `minWidth` (moving the left edge for the
// left-hand edges, the right edge for the right-hand ones) and its height to
// `minHeight` (moving the top for the upper edges, the bottom for the lower
// ones). A size already at or above the minimum, a top or bottom edge for the
// width, a left or right edge for the height, and any other `edge` value leave
// that dimension as it is.
SizingRect KeepMinimumTrackSize(SizingRect dragged, int edge, int minWidth = kMinTrackWidth,
                                int minHeight = kMinTrackHeight);

// The edge or corner that turned `before` into `after`: the sides that moved.
// When no side moved, or both sides of one axis did (a move, or a resize by the
// program), the right, bottom or bottom-right edge, so that the top-left stays.
int DraggedEdge(const SizingRect& before, const SizingRect& after);

}  // namespace quenlit
