#include "ui/window_font.h"

#include <QString>
#include <QStringList>

namespace dovrin {

QFont WindowFont() {
  QFont font;
  // IPAPGothic has the metrics of "ＭＳ Ｐゴシック" and stands in for it.
  font.setFamilies(
      {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")});
  font.setPixelSize(12);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace dovrin
