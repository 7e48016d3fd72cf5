// The warning box and the application's error box.

#include "ui/message_boxes.h"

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

#include "text/cp932.h"
#include "ui/dialog_paths.h"
#include "ui/message_boxes.h"
#include "ui/test_helpers.h"
#include "ui/text_boundary.h"

namespace dovrin::message_boxes_test {
namespace {

using ui_test::AnswerBox;
using ui_test::ModalScript;
using ui_test::On;
using ui_test::SeenBox;
using ui_test::WindowTest;

// --- The warning box and the error box.

TEST(WarningBox, IsAModalErrorBoxWithOneOkButton) {
  for (const QString& text :
       {QStringLiteral("出力ファイルがありません"), QString()}) {
    SeenBox seen;
    ModalScript script;
    script.Then(AnswerBox(&seen));
    ShowWarning(text);
    EXPECT_EQ(seen.title, "警告");
    EXPECT_EQ(seen.text, text);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(seen.modality, Qt::ApplicationModal);
  }
}

TEST_F(WindowTest, WarningBoxBlocksTheWindowUntilDismissed) {
  QSignalSpy clicks(out_.add, &QPushButton::clicked);
  bool blocked = false;
  ModalScript script;
  script.Then(On<QMessageBox>([&](QMessageBox* box) {
    // A click on the window goes through the window system, which drops
    // it while the box is up.
    const QPoint at = out_.add->mapTo(form_.get(), QPoint(10, 10));
    QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    blocked = clicks.isEmpty();
    QTest::keyClick(box, Qt::Key_Escape);
  }));
  ShowWarning("first");
  EXPECT_TRUE(blocked);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

struct FullStopRow {
  const char* name;
  QString message;
  QString shown;
};

void PrintTo(const FullStopRow& row, std::ostream* os) {
  *os << '"' << row.message.toStdString() << '"';
}

class FullStopTest : public ::testing::TestWithParam<FullStopRow> {};

TEST_P(FullStopTest, AddsAFullStopAfterALastByteAboveIt) {
  EXPECT_EQ(WithFullStop(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, FullStopTest,
    ::testing::Values(
        FullStopRow{"Empty", "", ""},               // nothing to end
        FullStopRow{"Letter", "abc", "abc."},       // 'c' > '.'
        FullStopRow{"FullStop", "done.", "done."},  // no second one
        FullStopRow{"Hyphen", "a-", "a-"},          // 0x2D < 0x2E
        FullStopRow{"Comma", "a,", "a,"},           // 0x2C
        FullStopRow{"Blank", "a ", "a "},           // blank
        FullStopRow{"Slash", "path/", "path/."},    // 0x2F > 0x2E
        FullStopRow{"Digit", "x0", "x0."},          // digits are above
        FullStopRow{"TrailByteAbove", "できません",
                    "できません."},               // trail byte above
        FullStopRow{"TrailByte5C", "表", "表."},  // 0x95 0x5C
        FullStopRow{"HalfwidthKana", "ｱ", "ｱ."},  // one byte, 0xB1
        FullStopRow{"IdeographicStop", "エラー。",
                    "エラー。."},                     // not an ASCII stop
        FullStopRow{"NotInCodePage932", "😀", "😀."}),  // not in code page 932
    ui_test::CaseName<FullStopRow>);

TEST(ErrorBox, ShowsAFileFailureWithTheApplicationTitle) {
  // The path as the window hands it to the file layer.
  const std::string path = FileLayerPath("C:\\作業\\job.bat");
  const struct {
    std::function<void()> fail;
    QString shown;
  } rows[] = {
      {[&] { throw EFCreateError(path); },
       "ファイル C:\\作業\\job.bat を作成できません."},
      // A failed write names its file too.
      {[&] { throw EWriteError(path); },
       "ファイル C:\\作業\\job.bat に書き込めません."},
      // The file layer's reason, on a line of its own.
      {[&] {
         throw EFCreateError(
             path,
             Status::CannotCreate(Status::Reason::kIsFolder, "Is a directory"));
       },
       "ファイル C:\\作業\\job.bat "
       "を作成できません\n同じ名前のフォルダがあります."},
      {[&] {
         throw EWriteError(path,
                           Status::WriteFailed(Status::Reason::kDiskFull,
                                               "No space left on device"));
       },
       "ファイル C:\\作業\\job.bat に書き込めません\n"
       "ディスクに十分な空き領域がありません."},
      // A file size limit is not a full disk.
      {[&] {
         throw EWriteError(path, Status::WriteFailed(Status::Reason::kTooLarge,
                                                     "File too large", 27));
       },
       "ファイル C:\\作業\\job.bat に書き込めません\n"
       "ファイルがシステムで許される大きさ(ファイルサイズの上限)を超えます."},
      {[&] {
         throw EFCreateError(path, Status::CannotCreate(Status::Reason::kOther,
                                                        "Input/output error"));
       },
       "ファイル C:\\作業\\job.bat を作成できません\nシステムのエラー: "
       "Input/output error."},
      {[] { throw std::runtime_error("disk full."); }, "disk full."},
      {[] { throw std::runtime_error("disk full"); }, "disk full."},
  };
  for (const auto& row : rows) {
    SeenBox seen;
    bool reached = false;
    ModalScript script;
    script.Then(AnswerBox(&seen));
    RunGuarded([&] {
      reached = true;  // the handler's work up to the failure stays done
      row.fail();
    });
    EXPECT_TRUE(reached);
    EXPECT_EQ(seen.text, row.shown);
    EXPECT_EQ(seen.title, QCoreApplication::applicationName());
    EXPECT_EQ(seen.title, "ui_tests");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  }
}

// The window raises a failed write as the error of its kind, whose message
// names the path as passed; an ok write raises nothing.
TEST(ErrorBox, AFailedWriteIsRaisedAsTheErrorOfItsKind) {
  const std::string path = "C:\\x\\" + Cp932FromUtf8OrThrow("作業") + ".bat";
  EXPECT_NO_THROW(ThrowIfWriteFailed(path, Status::OK()));
  try {
    ThrowIfWriteFailed(
        path, Status::CannotCreate(Status::Reason::kNotFound, "No such file"));
    ADD_FAILURE() << "nothing raised";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.path(), path);
    EXPECT_EQ(std::string(e.what()),
              Cp932FromUtf8OrThrow("ファイル ") + path +
                  Cp932FromUtf8OrThrow(" を作成できません"));
    EXPECT_EQ(e.status().reason(), Status::Reason::kNotFound);
  }
  try {
    ThrowIfWriteFailed(path, Status::WriteFailed(Status::Reason::kDiskFull,
                                                 "No space left on device"));
    ADD_FAILURE() << "nothing raised";
  } catch (const EWriteError& e) {
    EXPECT_EQ(std::string(e.what()),
              Cp932FromUtf8OrThrow("ストリームへの書き込みエラー"));
    EXPECT_EQ(e.status().code(), Status::Code::kWriteFailed);
  }
}

// A receiver whose event handler fails, as a handler not wrapped in
// RunGuarded would.
class Failing : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw EWriteError("x.bat");
    return QObject::event(e);
  }
};

TEST(ErrorBox, TheApplicationCatchesWhatAHandlerLetThrough) {
  Failing receiver;
  SeenBox seen;
  ModalScript script;
  script.Then(AnswerBox(&seen));
  QEvent event(QEvent::User);
  QCoreApplication::sendEvent(&receiver, &event);  // returns: caught
  EXPECT_EQ(seen.text, "ファイル x.bat に書き込めません.");
  EXPECT_EQ(seen.title, QCoreApplication::applicationName());
}

TEST(ErrorBox, MessageOfACodePage932FailureIsReadable) {
  const std::string bytes = Cp932FromUtf8OrThrow("書けません");
  EXPECT_EQ(MessageOf(std::runtime_error(bytes)), "書けません");
  EXPECT_EQ(MessageOf(std::runtime_error("plain")), "plain");
}

}  // namespace
}  // namespace dovrin::message_boxes_test
