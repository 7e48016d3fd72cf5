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

// The warning for a text that cannot become a batch text names its field
// and the character, except a passphrase's, and which entry or source.
TEST(TextBoundary, ATextProblemIsNamedInAWarning) {
  struct Case {
    TJobField field;
    const char* utf8;
    const char* warning;
    std::size_t item = 0;  // the entry or source
  };
  const Case cases[] = {
      {TJobField::kCompilerDir, "C:\\ayac\\😀x",
       "「ayacがあるディレクトリ」に Shift-JIS "
       "で表せない文字「😀」があります。"},
      {TJobField::kSource, "C:\\😀\t.aya",
       "「コンパイルするファイル」にバッチファイルに書けない制御文字（U+0009 "
       "タブ）があります。（3番目「C:\\😀\uFFFD.aya」）",
       2},
      {TJobField::kOutputName, "aya😀.out",
       "「出力するファイル」に Shift-JIS で表せない文字「😀」があります。"
       "（1番目「aya😀.out」）"},
      {TJobField::kDest2, "E:\\\"",
       "「コピー先ディレクトリ2」にバッチファイルに書けない文字「\"」があります"
       "。"},
      {TJobField::kPassphrase, "ひみつ😀",
       "「パスフレーズ」に Shift-JIS で表せない文字があります。"},
      {TJobField::kPassphrase, "ひみつ\"",
       "「パスフレーズ」にバッチファイルに書けない文字（制御文字か「\"」）があ"
       "ります。"},
  };
  Cp932Codec codec;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    auto read = ReadBatchText(c.utf8, codec);
    ASSERT_FALSE(read.ok());
    TTextProblem problem = read.error();
    problem.Field = c.field;
    problem.Item = c.item;
    EXPECT_EQ(TextProblemMessage(problem, c.utf8),
              QString::fromUtf8(c.warning));
  }
}

// A control character no batch line carries is named by its code, and the
// common ones also by name.
TEST(TextBoundary, ControlCharactersAreNamedByCodeAndName) {
  const std::pair<unsigned char, const char*> cases[] = {
      {0x00, "U+0000 ヌル文字"},
      {0x09, "U+0009 タブ"},
      {0x0A, "U+000A 改行"},
      {0x0D, "U+000D 復帰"},
      {0x1B, "U+001B エスケープ"},
      {0x7F, "U+007F 削除"},
      {0x01, "U+0001"},
      {0x1F, "U+001F"},
  };
  for (const auto& [byte, shown] : cases) {
    SCOPED_TRACE(shown);
    EXPECT_EQ(
        UncarriableMessage(QStringLiteral(u"コピー先ディレクトリ1"), byte),
        QString::fromUtf8(
            std::string("「コピー先ディレクトリ1」にバッチファイルに書けない"
                        "制御文字（") +
            shown + "）があります。"));
  }
}

}  // namespace
}  // namespace dovrin::text_boundary_test
