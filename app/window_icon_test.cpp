#include "app/window_icon.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

namespace dovrin {
namespace {

// The compiled-in pixels are those of the icon file the desktop entry and
// the package install (app/dovrin.png, here as a resource of the tests).
TEST(WindowIcon, IsTheIconFilePixelForPixel) {
  const QImage file(QStringLiteral(":/dovrin.png"));
  ASSERT_FALSE(file.isNull());
  const QImage drawn = WindowIconImage();
  ASSERT_EQ(drawn.size(), file.size());
  const QImage a = drawn.convertToFormat(QImage::Format_ARGB32);
  const QImage b = file.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << "at " << x << "," << y;
    }
  }
}

TEST(WindowIcon, HoldsItsImageAtItsSize) {
  const QIcon icon = WindowIcon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
  EXPECT_EQ(
      icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
      WindowIconImage().convertToFormat(QImage::Format_ARGB32));
}

}  // namespace
}  // namespace dovrin
