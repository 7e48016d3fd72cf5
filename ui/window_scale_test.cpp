// The window at every display scale: each framed control shows its whole
// frame. A scale is fixed when the program starts (QT_SCALE_FACTOR on
// Linux, the screen's dots per inch on Windows), so each scale is a
// program of its own: the test program started again with that scale,
// running one hidden test that grabs the window, page by page, and looks
// at the frame of every framed control.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#ifdef _WIN32
#include <QSettings>
#endif

#include "ui/form1.h"
#include "ui/test_helpers.h"

namespace dovrin::scale_test {
namespace {

// --- Looking at a grab.

// Whether two colours differ enough to be told apart on a screen.
bool Differ(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
             std::abs(qBlue(a) - qBlue(b)) >
         24;
}

// The most common colour of `pixels`.
QRgb Mode(const std::vector<QRgb>& pixels) {
  QHash<QRgb, int> count;
  QRgb best = 0;
  int most = -1;
  for (QRgb p : pixels) {
    const int n = ++count[p];
    if (n > most) {
      most = n;
      best = p;
    }
  }
  return best;
}

enum class Edge { kLeft, kTop, kRight, kBottom };

const char* EdgeName(Edge edge) {
  switch (edge) {
    case Edge::kLeft:
      return "left";
    case Edge::kTop:
      return "top";
    case Edge::kRight:
      return "right";
    case Edge::kBottom:
      return "bottom";
  }
  return "?";
}

// A framed control in the grab, in device pixels: `outer` is every pixel
// the control covers, even in part.
struct Framed {
  QString name;
  QRect outer;
  // The share of each edge's length that is looked at.
  double from = 0.2;
  double to = 0.8;
  double topFrom = 0.2;
  // How deep into the control a frame line may lie, in device pixels.
  int band = 0;
  int topBand = 0;
};

// The pixels of the line at `offset` from `edge` (inward when positive,
// outward when negative), over the edge's middle part.
std::vector<QRgb> LineAt(const QImage& image, const Framed& f, Edge edge,
                         int offset) {
  const QRect r = f.outer;
  std::vector<QRgb> pixels;
  const bool vertical = edge == Edge::kLeft || edge == Edge::kRight;
  const double from = edge == Edge::kTop ? f.topFrom : f.from;
  const int length = vertical ? r.height() : r.width();
  const int first = static_cast<int>(length * from);
  const int last = static_cast<int>(length * f.to);
  for (int i = first; i < last; ++i) {
    int x = 0;
    int y = 0;
    switch (edge) {
      case Edge::kLeft:
        x = r.left() + offset;
        y = r.top() + i;
        break;
      case Edge::kRight:
        x = r.right() - offset;
        y = r.top() + i;
        break;
      case Edge::kTop:
        x = r.left() + i;
        y = r.top() + offset;
        break;
      case Edge::kBottom:
        x = r.left() + i;
        y = r.bottom() - offset;
        break;
    }
    if (image.valid(x, y)) pixels.push_back(image.pixel(x, y));
  }
  return pixels;
}

// Whether `edge` of `f` has a frame line: within the band of the edge, a
// line whose every looked-at pixel differs both from what lies outside the
// control there and from what lies inside it beyond the band.
bool HasFrameLine(const QImage& image, const Framed& f, Edge edge,
                  const qreal dpr) {
  const int band = edge == Edge::kTop ? f.topBand : f.band;
  // What lies around the control: on one side a neighbour may come close.
  const int gap = static_cast<int>(std::ceil(2 * dpr));
  std::vector<QRgb> around;
  for (Edge side : {Edge::kLeft, Edge::kTop, Edge::kRight, Edge::kBottom}) {
    const std::vector<QRgb> line = LineAt(image, f, side, -gap);
    around.insert(around.end(), line.begin(), line.end());
  }
  const QRgb outside = Mode(around);
  const QRgb inside = Mode(LineAt(image, f, edge, band + 1));
  for (int offset = 0; offset <= band; ++offset) {
    const std::vector<QRgb> line = LineAt(image, f, edge, offset);
    if (line.empty()) continue;
    bool whole = true;
    for (QRgb p : line) {
      if (!Differ(p, outside) || !Differ(p, inside)) {
        whole = false;
        break;
      }
    }
    if (whole) return true;
  }
  return false;
}

// The framed controls of `page` that are shown, with their places in a
// grab of `window` at `dpr`.
std::vector<Framed> FramedControls(const QWidget& window, const QWidget& page,
                                   qreal dpr) {
  std::vector<Framed> found;
  const int lineBand = static_cast<int>(std::ceil(3 * dpr));
  for (QWidget* w : page.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&page) || w->objectName().isEmpty()) continue;
    // The fields and lists: a frame line all around. (Buttons, group
    // boxes and the combo boxes' arrows are drawn as bevels and captions,
    // which a line does not describe.)
    const bool field = qobject_cast<QLineEdit*>(w) != nullptr;
    const bool list = qobject_cast<QAbstractScrollArea*>(w) != nullptr &&
                      !w->parent()->inherits("QAbstractScrollArea");
    const bool framed = (field || list) && !w->parent()->inherits("QComboBox");
    if (!framed) continue;
    const QRect place(w->mapTo(&window, QPoint(0, 0)), w->size());
    Framed f;
    f.name = w->objectName();
    const int left = static_cast<int>(std::floor(place.left() * dpr));
    const int top = static_cast<int>(std::floor(place.top() * dpr));
    const int right =
        static_cast<int>(std::ceil((place.left() + place.width()) * dpr)) - 1;
    const int bottom =
        static_cast<int>(std::ceil((place.top() + place.height()) * dpr)) - 1;
    f.outer = QRect(QPoint(left, top), QPoint(right, bottom));
    f.band = lineBand;
    f.topBand = lineBand;
    found.push_back(f);
  }
  return found;
}

// --- The hidden test, run by a program started at one scale.

// Not run by itself: WindowScaleTest starts the test program again with a
// scale set and this test alone. The scale it expects, in per cent, comes
// in DOVRIN_EXPECT_SCALE, so a scale that did not take fails too.
TEST(FramesAtThisScale, DISABLED_EveryFramedControlIsDrawnWhole) {
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const qreal dpr = form.devicePixelRatioF();
  const int expected = qEnvironmentVariableIntValue("DOVRIN_EXPECT_SCALE");
  ASSERT_EQ(qRound(dpr * 100), expected)
      << "the window was drawn at another scale than asked";
  // Fine to compare by what lies outside: the window's own background.
  const ui_test::OutPage out(form);
  const ui_test::ExaPage exa(form);
  ASSERT_FALSE(HasFailure());
  const QString dump = qEnvironmentVariable("DOVRIN_SCALE_DUMP");
  for (QWidget* page :
       {static_cast<QWidget*>(out.P1), static_cast<QWidget*>(exa.TabSheet1)}) {
    out.PC->setCurrentWidget(page);
    QApplication::processEvents();
    const QImage image =
        form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.width(), qRound(form.width() * dpr));
    if (!dump.isEmpty()) {
      image.save(QStringLiteral("%1/%2-%3.png")
                     .arg(dump, page->objectName())
                     .arg(expected));
    }
    const std::vector<Framed> controls = FramedControls(form, *page, dpr);
    EXPECT_GE(controls.size(), 5u) << "too few framed controls found";
    for (const Framed& f : controls) {
      for (Edge edge : {Edge::kLeft, Edge::kTop, Edge::kRight, Edge::kBottom}) {
        EXPECT_TRUE(HasFrameLine(image, f, edge, dpr))
            << f.name.toStdString() << " has no " << EdgeName(edge)
            << " frame line at " << expected << " %";
      }
    }
  }
}

// --- The table over the scales.

struct Scale {
  std::string name;
  int percent;
  // The scale the window is drawn at: Qt's factor is rounded to a whole
  // one (app/application.cpp: ChooseScaleRounding).
  int drawn;
};

void PrintTo(const Scale& scale, std::ostream* os) { *os << scale.name; }

class WindowScaleTest : public ::testing::TestWithParam<Scale> {
 protected:
#ifdef _WIN32
  // Windows takes the scale from the screen's dots per inch, which Wine
  // keeps in the registry and reads when a program starts; the value the
  // prefix had is put back afterwards.
  static constexpr const char* kDesktop =
      "HKEY_CURRENT_USER\\Control Panel\\Desktop";
  void SetUp() override {
    QSettings desktop(QLatin1String(kDesktop), QSettings::NativeFormat);
    had_ = desktop.value(QStringLiteral("LogPixels"));
    desktop.setValue(QStringLiteral("LogPixels"),
                     GetParam().percent * 96 / 100);
    desktop.sync();
  }
  void TearDown() override {
    QSettings desktop(QLatin1String(kDesktop), QSettings::NativeFormat);
    if (had_.isValid()) {
      desktop.setValue(QStringLiteral("LogPixels"), had_);
    } else {
      desktop.remove(QStringLiteral("LogPixels"));
    }
  }
  QVariant had_;
#endif
};

TEST_P(WindowScaleTest, EveryFramedControlShowsItsWholeFrame) {
  const Scale& scale = GetParam();
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
#ifndef _WIN32
  env.insert(QStringLiteral("QT_SCALE_FACTOR"),
             QString::number(scale.percent / 100.0));
#endif
  const int drawn = scale.drawn;
  env.insert(QStringLiteral("DOVRIN_EXPECT_SCALE"), QString::number(drawn));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_also_run_disabled_tests"),
               QStringLiteral("--gtest_filter=FramesAtThisScale.*")});
  ASSERT_TRUE(child.waitForStarted(30000));
  ASSERT_TRUE(child.waitForFinished(120000));
  const QString output = QString::fromLocal8Bit(child.readAll());
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test")))
      << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EachScale, WindowScaleTest,
                         ::testing::Values(Scale{"Percent100", 100, 100},
                                           Scale{"Percent125", 125, 100},
                                           Scale{"Percent150", 150, 200},
                                           Scale{"Percent175", 175, 200},
                                           Scale{"Percent200", 200, 200}),
                         test::CaseName<Scale>);

}  // namespace
}  // namespace dovrin::scale_test
