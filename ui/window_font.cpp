#include "ui/window_font.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace dovrin {

QFont WindowFont() {
  // Only the families the system has, in this order: asked for one it
  // lacks, Qt goes through the system's fallbacks for it (on Linux
  // fontconfig sorts every font) for each script of a text before it tries
  // the next family, about a tenth of the window's start-up, and still
  // takes the next family. Fonts installed while the program runs are not
  // looked for.
  static const QStringList families = [] {
    // IPAPGothic has the metrics of "ＭＳ Ｐゴシック" and stands in for it.
    const QStringList wanted = {QStringLiteral("ＭＳ Ｐゴシック"),
                                QStringLiteral("IPAPGothic")};
    // A family the system lists by that name is there; only for another
    // name is it asked whether that is an alias of one (an English and a
    // Japanese name on Windows, a substitution of fontconfig's), which on
    // Linux costs a fontconfig substitution per name.
    const QStringList listed = QFontDatabase::families();
    QStringList there;
    for (const QString& family : wanted) {
      if (listed.contains(family, Qt::CaseInsensitive) ||
          QFontDatabase::hasFamily(family)) {
        there << family;
      }
    }
    return there.isEmpty() ? wanted : there;
  }();
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(12);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace dovrin
