// Where the window's text becomes code page 932 bytes, and the warning when
// it cannot.

#include "ui/text_boundary.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <functional>
#include <memory>
#include <stdexcept>

#include "core/batch_script.h"
#include "text/cp932.h"
#include "ui/batch_fields.h"
#include "ui/dialog_paths.h"
#include "ui/message_boxes.h"
#include "ui/test_helpers.h"
#include "ui/text_boundary.h"

namespace dovrin::text_boundary_test {
namespace {

using ui_test::AnswerBox;
using ui_test::ModalScript;
using ui_test::SeenBox;

// --- The text boundary.

TEST(TextBoundary, ConvertsToCodePage932AndBack) {
  EXPECT_EQ(ToCp932("表 a\\"), std::string("\x95\x5C a\\"));
  EXPECT_EQ(ToCp932("①"), std::string("\x87\x40"));
  EXPECT_EQ(ToCp932(""), std::string());
  EXPECT_EQ(ToCp932("😀"), std::nullopt);
  EXPECT_EQ(FromCp932("\x95\x5C\x83\x5C"), "表ソ");
  // Bytes that are not code page 932 still show, marked.
  EXPECT_EQ(FromCp932("a\x81"), QStringLiteral("a\uFFFD"));
}

TEST(TextBoundary, AnUnconvertibleCharacterIsNamedInAWarning) {
  SeenBox seen;
  ModalScript script;
  script.Then(AnswerBox(&seen));
  EXPECT_EQ(ToCp932OrWarn("C:\\ayac\\😀x", "ayacがあるディレクトリ"),
            std::nullopt);
  EXPECT_EQ(seen.title, "警告");
  EXPECT_EQ(seen.text,
            "「ayacがあるディレクトリ」に Shift-JIS で表せない文字「😀」が"
            "あります。");
  // A text that converts shows nothing.
  EXPECT_EQ(ToCp932OrWarn("C:\\ayac", "x"), std::string("C:\\ayac"));
}

}  // namespace
}  // namespace dovrin::text_boundary_test
