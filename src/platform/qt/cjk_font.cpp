#include "platform/qt/cjk_font.h"

namespace quenlit {

QStringList CjkFamilies(const QString& preferred) {
  // 宋体 under its Latin name, then the Noto CJK families of fonts-noto-cjk.
  QStringList families = {QStringLiteral("SimSun"), QStringLiteral("Noto Sans CJK SC"),
                          QStringLiteral("Noto Serif CJK SC"),
                          QStringLiteral("WenQuanYi Micro Hei")};
  if (!preferred.isEmpty()) {
    families.removeAll(preferred);
    families.prepend(preferred);
  }
  return families;
}

QFont CjkFont(double pointSize, const QString& preferred) {
  QFont font;
  font.setFamilies(CjkFamilies(preferred));
  font.setPointSizeF(pointSize);
  return font;
}

}  // namespace quenlit
