// The frame of a window as Windows draws it, checked in the Wine prefix the
// window's tests and the README's picture use:
//  1. the caption buttons are Marlett's glyphs: minimise a flat bar low in
//     the button, maximise a box, close an X. Without Marlett the same
//     calls write the letters "0", "1" and "r" in some other font;
//  2. a real window's title bar holds exactly that close glyph;
//  3. the caption font is there itself, not stood in for by another one.
// Prints what it found and exits 0 when all hold.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <vector>

namespace {

int failures = 0;

void check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
  if (!ok) ++failures;
}

// The pixels of a 32-bit top-down bitmap, 0x00RRGGBB.
struct Pixels {
  int width = 0, height = 0;
  std::vector<DWORD> bits;
  DWORD at(int x, int y) const {
    return bits[static_cast<size_t>(y) * width + x];
  }
};

// Draws with `paint` into a fresh bitmap of width x height and reads it back.
template <typename Paint>
Pixels draw(int width, int height, Paint paint) {
  Pixels out;
  out.width = width;
  out.height = height;
  out.bits.resize(static_cast<size_t>(width) * height);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap =
      CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  paint(dc);
  GdiFlush();
  const DWORD* from = static_cast<const DWORD*>(bits);
  for (size_t i = 0; i < out.bits.size(); ++i) out.bits[i] = from[i] & 0xffffff;
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return out;
}

// The pixels where a caption button differs from a plain push button of
// the same size: the glyph alone, whatever the colours of the frame.
struct Glyph {
  int width = 0, height = 0;
  std::vector<char> set;
  int left = 0, top = 0, right = -1, bottom = -1;  // bounding box, inclusive
  bool at(int x, int y) const {
    return set[static_cast<size_t>(y) * width + x] != 0;
  }
  int box_width() const { return right - left + 1; }
  int box_height() const { return bottom - top + 1; }
  int count(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += at(x, y);
    return n;
  }
};

Glyph caption_glyph(UINT button, int width, int height) {
  RECT r{0, 0, width, height};
  Pixels with = draw(width, height, [&](HDC dc) {
    RECT rr = r;
    DrawFrameControl(dc, &rr, DFC_CAPTION, button);
  });
  Pixels without = draw(width, height, [&](HDC dc) {
    RECT rr = r;
    DrawFrameControl(dc, &rr, DFC_BUTTON, DFCS_BUTTONPUSH);
  });
  Glyph g;
  g.width = width;
  g.height = height;
  g.set.assign(static_cast<size_t>(width) * height, 0);
  g.left = width;
  g.top = height;
  // The outer two pixels are the button's edge.
  for (int y = 2; y < height - 2; ++y)
    for (int x = 2; x < width - 2; ++x)
      if (with.at(x, y) != without.at(x, y)) {
        g.set[static_cast<size_t>(y) * width + x] = 1;
        if (x < g.left) g.left = x;
        if (x > g.right) g.right = x;
        if (y < g.top) g.top = y;
        if (y > g.bottom) g.bottom = y;
      }
  return g;
}

// Pixels that differ from their mirror image across the box's middle, as
// a share of the glyph's pixels.
double mirror_mismatch(const Glyph& g) {
  int differ = 0, total = 0;
  for (int y = g.top; y <= g.bottom; ++y)
    for (int x = g.left; x <= g.right; ++x) {
      const int mirrored = g.left + g.right - x;
      total += g.at(x, y);
      differ += g.at(x, y) != g.at(mirrored, y);
    }
  return total ? static_cast<double>(differ) / total : 1.0;
}

void check_glyphs() {
  // Large enough that a letter and a glyph cannot look alike.
  const int w = 36, h = 32;

  const Glyph min = caption_glyph(DFCS_CAPTIONMIN, w, h);
  std::printf("minimise: %d x %d at %d,%d\n", min.box_width(), min.box_height(),
              min.left, min.top);
  check(
      min.right >= 0 && min.box_width() >= 3 * min.box_height() &&
          min.top >= h / 2,
      "minimise is a flat bar in the lower half (a \"0\" is taller than wide)");

  const Glyph max = caption_glyph(DFCS_CAPTIONMAX, w, h);
  std::printf("maximise: %d x %d at %d,%d\n", max.box_width(), max.box_height(),
              max.left, max.top);
  bool box = max.right >= 0 && max.box_width() >= 8 && max.box_height() >= 8 &&
             max.box_width() * 10 >= max.box_height() * 7 &&
             max.box_height() * 10 >= max.box_width() * 7;
  if (box) {
    // Four sides, the top one thick, corners perhaps smoothed; hollow.
    const int bw = max.box_width(), bh = max.box_height();
    const int inner = (bw - 6) * (bh - 3 - bh / 4);
    box =
        max.count(max.left, max.top, max.right, max.top) * 10 >= bw * 8 &&
        max.count(max.left, max.top, max.left, max.bottom) * 10 >= bh * 8 &&
        max.count(max.right, max.top, max.right, max.bottom) * 10 >= bh * 8 &&
        max.count(max.left, max.bottom, max.right, max.bottom) * 10 >= bw * 8 &&
        max.count(max.left + 3, max.top + bh / 4, max.right - 3,
                  max.bottom - 3) *
                10 <=
            inner;
  }
  check(box, "maximise is an empty box with four sides (a \"1\" is a stroke)");

  const Glyph close = caption_glyph(DFCS_CAPTIONCLOSE, w, h);
  std::printf("close: %d x %d at %d,%d, mirror mismatch %.2f\n",
              close.box_width(), close.box_height(), close.left, close.top,
              mirror_mismatch(close));
  bool x = close.right >= 0 && close.box_width() >= 6 &&
           close.box_width() * 10 >= close.box_height() * 7 &&
           close.box_height() * 10 >= close.box_width() * 7 &&
           mirror_mismatch(close) <= 0.1;
  if (x) {
    // Its strokes meet in the middle and run out to the four corners.
    const int cx = (close.left + close.right) / 2,
              cy = (close.top + close.bottom) / 2;
    x = close.count(cx - 1, cy - 1, cx + 1, cy + 1) > 0 &&
        close.count(close.left, close.top, close.left + 2, close.top + 2) > 0 &&
        close.count(close.right - 2, close.top, close.right, close.top + 2) >
            0 &&
        close.count(close.left, close.bottom - 2, close.left + 2,
                    close.bottom) > 0 &&
        close.count(close.right - 2, close.bottom - 2, close.right,
                    close.bottom) > 0 &&
        close.count(cx, close.top, cx, close.top + 1) == 0;
  }
  check(x, "close is an X, the same mirrored (an \"r\" is not)");
}

LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void pump(int milliseconds) {
  const DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
  MSG msg;
  while (static_cast<int>(end - GetTickCount()) > 0) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(20);
  }
}

// A window with the frame of the program's own, shown and painted; its
// title bar must hold the close button as DrawFrameControl draws it.
void check_title_bar() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = window_proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"DovrinCaptionCheck";
  RegisterClassW(&wc);
  HWND hwnd =
      CreateWindowExW(0, wc.lpszClassName, L"Dovrin", WS_OVERLAPPEDWINDOW, 40,
                      40, 400, 200, nullptr, nullptr, wc.hInstance, nullptr);
  if (!hwnd) {
    check(false, "a window opens");
    return;
  }
  ShowWindow(hwnd, SW_SHOWNORMAL);
  SetForegroundWindow(hwnd);
  RedrawWindow(hwnd, nullptr, nullptr,
               RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  pump(1500);
  RedrawWindow(hwnd, nullptr, nullptr,
               RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  pump(300);

  RECT wr;
  GetWindowRect(hwnd, &wr);
  const int width = wr.right - wr.left, height = wr.bottom - wr.top;
  POINT client{0, 0};
  ClientToScreen(hwnd, &client);
  const int caption_bottom = client.y - wr.top;  // the title bar lies above
  HDC window_dc = GetWindowDC(hwnd);
  const Pixels frame = draw(width, height, [&](HDC dc) {
    BitBlt(dc, 0, 0, width, height, window_dc, 0, 0, SRCCOPY);
  });
  ReleaseDC(hwnd, window_dc);

  // The frame draws its buttons itself, with edges of its own, but the
  // glyph as DrawFrameControl does: look for the close glyph with the
  // button face around it, at every button size near the system's caption
  // metrics, anywhere in the title bar's right half.
  const int cx = GetSystemMetrics(SM_CXSIZE), cy = GetSystemMetrics(SM_CYSIZE);
  bool found = false;
  for (int bw = cx - 4; bw <= cx + 2 && !found; ++bw)
    for (int bh = cy - 6; bh <= cy + 2 && !found; ++bh) {
      if (bw < 8 || bh < 8 || bh > caption_bottom) continue;
      const Glyph glyph = caption_glyph(DFCS_CAPTIONCLOSE, bw, bh);
      if (glyph.right < 0) continue;
      const Pixels button = draw(bw, bh, [&](HDC dc) {
        RECT r{0, 0, bw, bh};
        DrawFrameControl(dc, &r, DFC_CAPTION, DFCS_CAPTIONCLOSE);
      });
      const int x0 = glyph.left - 1, y0 = glyph.top - 1;
      const int tw = glyph.box_width() + 2, th = glyph.box_height() + 2;
      for (int y = 0; y + th <= caption_bottom && !found; ++y)
        for (int x = width / 2; x + tw <= width && !found; ++x) {
          bool same = true;
          for (int j = 0; j < th && same; ++j)
            for (int i = 0; i < tw && same; ++i)
              same = frame.at(x + i, y + j) == button.at(x0 + i, y0 + j);
          if (same) {
            std::printf(
                "close glyph of a %d x %d button at %d,%d of the frame\n", bw,
                bh, x, y);
            found = true;
          }
        }
    }
  check(found, "the title bar holds the close glyph drawn as above");
  DestroyWindow(hwnd);
}

// The caption font must be the font itself: asked for by name, the font
// mapper gives that very face.
void check_caption_font() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  wchar_t face[LF_FACESIZE] = L"";
  GetTextFaceW(dc, LF_FACESIZE, face);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(font);
  std::printf("caption font: asked for \"%ls\", got \"%ls\"\n",
              metrics.lfCaptionFont.lfFaceName, face);
  check(std::wcscmp(face, metrics.lfCaptionFont.lfFaceName) == 0,
        "the caption font is installed, not substituted");
}

}  // namespace

int main() {
  check_glyphs();
  check_caption_font();
  check_title_bar();
  if (failures) {
    std::printf(
        "FAIL: %d check(s); the prefix lacks Wine's frame fonts "
        "(scripts/wine-fonts.sh)\n",
        failures);
    return 1;
  }
  std::printf(
      "PASS: the frame is drawn with Marlett's glyphs and the caption font\n");
  return 0;
}
