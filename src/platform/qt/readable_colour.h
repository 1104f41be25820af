#pragma once
// Text colours that stay readable on the palette in use: a document's red
// on a dark base is as hard to read as dark grey.

#include <QColor>

namespace quenlit {

// The contrast ratio of two opaque colours as WCAG 2 defines it (1 to 21).
double ContrastRatio(const QColor& a, const QColor& b);

// Text at least this contrasted is readable at the panes' size.
inline constexpr double kMinTextContrast = 4.5;

// `colour` itself when it contrasts with `background` by kMinTextContrast;
// otherwise the same hue made lighter on a dark background or darker on a
// light one, just enough to reach it (or black / white where no shade of
// the hue does).
QColor ReadableOn(const QColor& colour, const QColor& background);

}  // namespace quenlit
