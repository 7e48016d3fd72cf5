// The window's icon, drawn from pixels compiled into the program: reading
// it from a PNG file would have Qt look through its image format plugins
// (loading each one) before it takes its own PNG reader, at every start.

#ifndef DOVRIN_APP_WINDOW_ICON_H_
#define DOVRIN_APP_WINDOW_ICON_H_

#include <QIcon>
#include <QImage>

namespace dovrin {

// The 32 x 32 icon of app/dovrin.png, pixel for pixel.
QImage WindowIconImage();
QIcon WindowIcon();

}  // namespace dovrin

#endif  // DOVRIN_APP_WINDOW_ICON_H_
