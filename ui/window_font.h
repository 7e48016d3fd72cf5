// The one font of the window, its controls and what Qt shows around them.

#ifndef DOVRIN_UI_WINDOW_FONT_H_
#define DOVRIN_UI_WINDOW_FONT_H_

#include <QFont>

namespace dovrin {

// "ＭＳ Ｐゴシック" at a text height of 12 pixels, or the Japanese gothic
// made to its metrics.
QFont WindowFont();

}  // namespace dovrin

#endif  // DOVRIN_UI_WINDOW_FONT_H_
