#include "platform/qt/readable_colour.h"

#include <algorithm>
#include <cmath>

namespace quenlit {
namespace {

double Channel(double c) {
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
  return 0.2126 * Channel(colour.redF()) + 0.7152 * Channel(colour.greenF()) +
         0.0722 * Channel(colour.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& colour, const QColor& background) {
  if (ContrastRatio(colour, background) >= kMinTextContrast) return colour;
  // Mixing towards white (dark background) or black (light one) keeps the
  // hue; contrast grows with the share mixed in, so the least share that
  // reaches the ratio is found by halving.
  const bool darkBackground = Luminance(background) < 0.18;
  const QColor end = darkBackground ? QColor(255, 255, 255) : QColor(0, 0, 0);
  // In 8-bit channels, as the screen gets it: a finer colour may pass here
  // and fall short once drawn.
  const auto channel = [&](int from, int to, double share) {
    return static_cast<int>(std::lround(from + (to - from) * share));
  };
  const auto mixed = [&](double share) {
    return QColor(channel(colour.red(), end.red(), share),
                  channel(colour.green(), end.green(), share),
                  channel(colour.blue(), end.blue(), share));
  };
  if (ContrastRatio(end, background) < kMinTextContrast) {
    return ContrastRatio(QColor(0, 0, 0), background) >
                   ContrastRatio(QColor(255, 255, 255), background)
               ? QColor(0, 0, 0)
               : QColor(255, 255, 255);
  }
  double low = 0.0;
  double high = 1.0;
  for (int step = 0; step < 20; ++step) {
    const double middle = (low + high) / 2;
    (ContrastRatio(mixed(middle), background) >= kMinTextContrast ? high : low) = middle;
  }
  // Rounding may lose a little: step on until it holds.
  QColor readable = mixed(high);
  for (double share = high;
       ContrastRatio(readable, background) < kMinTextContrast && share < 1.0;) {
    share = std::min(1.0, share + 0.01);
    readable = mixed(share);
  }
  return readable;
}

}  // namespace quenlit
