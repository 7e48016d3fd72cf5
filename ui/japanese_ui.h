// Japanese wherever Qt itself speaks: its dialogs, boxes and menus, in the
// window's font, whatever the user's locale, since the window is Japanese.

#ifndef DOVRIN_UI_JAPANESE_UI_H_
#define DOVRIN_UI_JAPANESE_UI_H_

#include <QCoreApplication>
#include <QFileDialog>
#include <QString>
#include <QTranslator>

namespace dovrin {

// Qt's texts that its own Japanese translation leaves in English, in
// Japanese. Installed below Qt's translation, it answers only what that one
// leaves open; with Qt's file missing it still answers these few.
class TJapaneseGaps : public QTranslator {
  Q_OBJECT
 public:
  explicit TJapaneseGaps(QObject* parent = nullptr);
  QString translate(const char* context, const char* sourceText,
                    const char* disambiguation = nullptr,
                    int n = -1) const override;
  bool isEmpty() const override { return false; }
};

// Loads Qt's Japanese translation (qtbase_ja.qm) from `folder` into `app`,
// over the TJapaneseGaps that UseJapanese installs. False when the file is
// missing or unreadable: the program goes on, with those texts in English.
bool InstallQtJapanese(QCoreApplication* app, const QString& folder);

// At start: Japanese texts from Qt's folder, the Japanese locale for what
// Qt formats (file types, numbers), and the window's font for every kind of
// widget, also those a platform theme gives a font of its own (menus,
// message boxes, item views).
void UseJapanese(QCoreApplication* app);

// A file dialog as a Japanese desktop shows it: sizes in KB and dates as
// "2026/12/16 7:07"; its completion list goes with it when it closes.
void MakeJapanese(QFileDialog* dialog);

}  // namespace dovrin

#endif  // DOVRIN_UI_JAPANESE_UI_H_
