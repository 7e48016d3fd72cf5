/*
 * Builds the window icon from compiled-in rows of digits, each naming an entry of icon::kPalette,
 * into an 8-bit indexed image that QIcon then wraps.
 */
#include "app/window_icon.h"

#include <QPixmap>
#include <QVector>
#include <iterator>

#include "app/window_icon_pixels.h"

namespace dovrin {

QImage WindowIconImage() {
  QImage image(icon::kSize, icon::kSize, QImage::Format_Indexed8);
  image.setColorTable(
      QVector<QRgb>(std::begin(icon::kPalette), std::end(icon::kPalette)));
  for (int y = 0; y < icon::kSize; ++y) {
    uchar* line = image.scanLine(y);
    for (int x = 0; x < icon::kSize; ++x) {
      const char digit = icon::kRows[y][x];
      // '0' to '9' give 0 to 9 and lowercase letters from 'a' give 10 upward, so 'c' is index 12.
      line[x] =
          static_cast<uchar>(digit <= '9' ? digit - '0' : digit - 'a' + 10);
    }
  }
  return image;
}

QIcon WindowIcon() { return QIcon(QPixmap::fromImage(WindowIconImage())); }

}  // namespace dovrin
