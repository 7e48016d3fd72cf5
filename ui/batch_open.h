// Opening a batch file in the window: dropped on it, named as the program's
// argument, or chosen with Ctrl+O. The file is read through the file layer
// as dovrin-batch reads it, piece by piece back into its job
// (core/batch_reader.h), no further than a line that cannot belong to a
// batch; the window then puts the job on the page of its kind.

#ifndef DOVRIN_UI_BATCH_OPEN_H_
#define DOVRIN_UI_BATCH_OPEN_H_

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/env.h"
#include "core/job.h"

namespace dovrin {

class TBatchOpening {
 public:
  // Whether the page of a kind holds anything that opening a job there
  // would replace.
  using HoldsAnything = std::function<bool(TJobKind)>;
  // Opens one batch file, named as the system names it.
  using Open = std::function<void(const QString& path)>;

  // Files are read through `env`. Batch files dropped anywhere on `window`
  // go to `open`, before any control sees the drag: a .bat dropped where
  // sources are dropped opens as a job instead.
  TBatchOpening(Env* env, QWidget* window, Open open);

  // The job of the file at `path`, once the user agreed to replace the
  // page it goes to when `holdsAnything` says it holds anything. Nothing
  // when the file cannot be read, or read as a job, which a box names,
  // or when the user says no: everything that can refuse the file comes
  // before the question.
  std::optional<TJob> Read(const QString& path,
                           const HoldsAnything& holdsAnything) const;

  // The program's arguments without its own name, sorted: source files
  // (named *.aya or *.綾織, in any letter case) join the list of
  // "綾織 0.97" as a drop on it adds them; any other file is taken for a
  // batch file.
  struct Arguments {
    std::optional<QString> batch;  // as the system names it
    QList<QUrl> sources;
  };
  // Nothing, after a warning, when two or more are batch files.
  static std::optional<Arguments> SortArguments(const QStringList& arguments);

 private:
  Env* env_;
};

}  // namespace dovrin

#endif  // DOVRIN_UI_BATCH_OPEN_H_
