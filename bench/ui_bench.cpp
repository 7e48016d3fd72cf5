// The window's large-list paths on the offscreen platform:
//  - appending one OD97 pick of 1,000 and of 10,000 files (what add97Click
//    does once the dialog has returned), the list laid out and painted;
//  - dropping a folder of 10,000 sources in 50 sub-folders (and as many other
//    files) on the list: the search, the order and the append, against the
//    append of one pick of as many;
//  - "作成" on the page "綾織 0.97" with 10,000 sources, from gathering the
//    job to the written file (everything after GD returns but the dialog
//    itself), against dovrin-batch writing the same job as a whole process;
//  - opening that batch file in a fresh window (reading it, reading the job
//    back, filling the page, the list laid out and painted), against
//    making it in the window: reading costs no more than making.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/exa_job.h"
#include "ui/form1.h"
#include "ui/source_folders.h"

extern char** environ;

namespace {

// Sources spread over 50 folders, as a large project's might be.
QStringList SourcePaths(int n) {
  QStringList paths;
  paths.reserve(n);
  for (int i = 0; i < n; ++i) {
    paths << QStringLiteral("C:\\work\\game\\part%1\\scene%2.aya")
                 .arg(i % 50)
                 .arg(i);
  }
  return paths;
}

QString BenchDir() {
  static const QString dir = [] {
    const QByteArray env = qgetenv("DOVRIN_BENCH_DIR");
    QString d = env.isEmpty() ? QDir::tempPath() + "/dovrin-ui-bench"
                              : QString::fromLocal8Bit(env);
    QDir().mkpath(d);
    return d;
  }();
  return dir;
}

// A new window, shown with the page "綾織 0.97" in front: its first showing
// is no part of what is measured.
std::unique_ptr<dovrin::TForm1> ShownExaPage() {
  auto form = std::make_unique<dovrin::TForm1>();
  form->show();
  form->PC->setCurrentIndex(1);
  QApplication::processEvents();
  // Painted whole: a window the user works in has been painted before.
  form->repaint();
  QApplication::processEvents();
  return form;
}

// Times `fill` on a new shown page, with the layout and painting it leads
// to, for each iteration; afterwards the page must hold `rows` sources
// (and pass `check`), else the benchmark fails.
void TimeOnShownPage(benchmark::State& state, int rows,
                     const std::function<void(dovrin::TForm1*)>& fill,
                     const std::function<bool(dovrin::TForm1*)>& check = {}) {
  for (auto _ : state) {
    state.PauseTiming();
    auto form = ShownExaPage();
    state.ResumeTiming();

    fill(form.get());
    QApplication::processEvents();

    state.PauseTiming();
    if (form->CL97->model()->rowCount() != rows ||
        (check && !check(form.get())))
      state.SkipWithError("the page was not filled");
    form.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}

void BM_AppendOnePick(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const QStringList paths = SourcePaths(n);
  // The list lays its rows out and paints the visible ones.
  TimeOnShownPage(state, n,
                  [&](dovrin::TForm1* form) { form->AppendExaSources(paths); });
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AppendOnePick)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A tree of `n` sources in 50 sub-folders, each beside a file that is no
// source; made once.
QString SourceTree(int n) {
  const QString root = BenchDir() + QStringLiteral("/tree%1").arg(n);
  if (QDir(root).exists()) return root;
  const QString building = root + QStringLiteral(".part");
  QDir(building).removeRecursively();
  for (int i = 0; i < n; ++i) {
    const QString folder = building + QStringLiteral("/part%1").arg(i % 50);
    QDir().mkpath(folder);
    for (const QString& name : {QStringLiteral("/scene%1.aya").arg(i),
                                QStringLiteral("/scene%1.txt").arg(i)}) {
      QFile file(folder + name);
      if (!file.open(QIODevice::WriteOnly)) return {};
    }
  }
  QDir().rename(building, root);
  return root;
}

void BM_DropFolder(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const QString tree = SourceTree(n);
  TimeOnShownPage(state, n, [&](dovrin::TForm1* form) {
    const std::optional<QStringList> sources =
        dovrin::DroppedSources({QUrl::fromLocalFile(tree)}, form);
    if (sources) form->AppendExaSources(*sources);
  });
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DropFolder)->Arg(10000)->Unit(benchmark::kMillisecond);

// The job both sides write: 10,000 sources, encrypted, a pause after every
// fifth, each .exa copied to one folder by name.
constexpr int kSources = 10000;
const char kPassphrase[] = "0123456789abcdefXYZ";

std::unique_ptr<dovrin::TForm1> ExaForm() {
  auto form = std::make_unique<dovrin::TForm1>();
  form->AppendExaSources(SourcePaths(kSources));
  form->exaOptions.ayaedit->setText(QStringLiteral("C:\\ayac"));
  form->keychk->setChecked(true);
  form->keyedit->setText(QString::fromLatin1(kPassphrase));
  form->exaOptions.stopchk->setChecked(true);
  form->exaOptions.stopcombo->setCurrentIndex(4);  // 5回ごと
  form->exaOptions.dirchk->setChecked(true);
  form->exaOptions.diredit->setText(QStringLiteral("D:\\dist"));
  form->exaOptions.dirgr->setItemIndex(0);  // 作成したファイルのみ
  return form;
}

const QString& WindowOut() {
  static const QString path = BenchDir() + "/window.bat";
  return path;
}
const QString& BatchOut() {
  static const QString path = BenchDir() + "/batch.bat";
  return path;
}

// Makes the batch of `form`'s job into `path`, as "作成" does once GD has
// given the file; false when the job does not pass.
bool MakeInWindow(const dovrin::TForm1& form, const QString& path) {
  const std::optional<std::string> batch =
      dovrin::TForm1::BatchOrWarn(form.GatherExaJob());
  if (batch) dovrin::TForm1::WriteBatch(*batch, path);
  return batch.has_value();
}

void BM_MakeExaWindow(benchmark::State& state) {
  auto form = ExaForm();
  for (auto _ : state) {
    if (!MakeInWindow(*form, WindowOut())) {
      state.SkipWithError("the job does not pass");
      break;
    }
  }
}
// Long enough runs: the first hundred or so are slower while the heap
// grows.
BENCHMARK(BM_MakeExaWindow)->Unit(benchmark::kMillisecond)->MinTime(2);

// The file "作成" writes for the job above.
QString MadeExaBatch() {
  const QString path = BenchDir() + "/open.bat";
  return MakeInWindow(*ExaForm(), path) ? path : QString();
}

// Opens that file on a shown page; the page's list is laid out and what
// changed is painted, as the user then sees it.
void BM_OpenExaWindow(benchmark::State& state) {
  const QString path = MadeExaBatch();
  if (path.isEmpty()) {
    state.SkipWithError("the job does not pass");
    return;
  }
  // The page in front already, as for the appending above: the first
  // showing of a page's controls is no part of reading.
  TimeOnShownPage(
      state, kSources, [&](dovrin::TForm1* form) { form->OpenBatchFile(path); },
      [](dovrin::TForm1* form) { return form->keychk->isChecked(); });
}
BENCHMARK(BM_OpenExaWindow)->Unit(benchmark::kMillisecond)->MinTime(2);

struct Clocks {
  double wall;
  double cpu;
};
Clocks Now() {
  timespec w, c;
  clock_gettime(CLOCK_MONOTONIC, &w);
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c);
  const auto seconds = [](const timespec& t) {
    return static_cast<double>(t.tv_sec) +
           static_cast<double>(t.tv_nsec) * 1e-9;
  };
  return {seconds(w), seconds(c)};
}

// Making the batch and opening it in turns, so that both meet the same
// machine: each pair's ratios to making, by the wall clock and by the
// thread's processor time, for the reading (up to the filled page) and for
// the reading with the page shown as filled; the counters are the medians.
void BM_OpenAgainstMakeExaWindow(benchmark::State& state) {
  const QString path = MadeExaBatch();
  const auto maker = ExaForm();
  if (path.isEmpty()) {
    state.SkipWithError("the job does not pass");
    return;
  }
  std::vector<double> read_wall, read_cpu, shown_wall, shown_cpu;
  for (auto _ : state) {
    const Clocks t0 = Now();
    MakeInWindow(*maker, WindowOut());
    const Clocks t1 = Now();
    auto form = ShownExaPage();
    const Clocks t2 = Now();
    form->OpenBatchFile(path);
    const Clocks t3 = Now();
    QApplication::processEvents();
    const Clocks t4 = Now();
    if (form->CL97->model()->rowCount() != kSources) {
      state.SkipWithError("the page was not filled");
      break;
    }
    form.reset();
    QApplication::processEvents();
    const double make_wall = t1.wall - t0.wall, make_cpu = t1.cpu - t0.cpu;
    read_wall.push_back((t3.wall - t2.wall) / make_wall);
    read_cpu.push_back((t3.cpu - t2.cpu) / make_cpu);
    shown_wall.push_back((t4.wall - t2.wall) / make_wall);
    shown_cpu.push_back((t4.cpu - t2.cpu) / make_cpu);
  }
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  state.counters["read_wall"] = median(read_wall);
  state.counters["read_cpu"] = median(read_cpu);
  state.counters["shown_wall"] = median(shown_wall);
  state.counters["shown_cpu"] = median(shown_cpu);
}
BENCHMARK(BM_OpenAgainstMakeExaWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(101);

int RunBatch(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    return -1;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_MakeExaBatch(benchmark::State& state) {
  const QString list = BenchDir() + "/sources.txt";
  const QString passphrase = BenchDir() + "/passphrase.txt";
  {
    QFile file(list);
    if (!file.open(QIODevice::WriteOnly)) std::abort();
    file.write(SourcePaths(kSources).join('\n').toUtf8() + '\n');
    QFile pass(passphrase);
    if (!pass.open(QIODevice::WriteOnly)) std::abort();
    pass.write(QByteArray(kPassphrase) + '\n');
  }
  // clang-format off
  const std::vector<std::string> args = {
      DOVRIN_BATCH_PATH, "exa",
      "--compiler-dir", "C:\\ayac",
      "--sources-from", list.toStdString(),
      "--encrypt",
      "--passphrase-file", passphrase.toStdString(),
      "--stop-every", "5",
      "--copy", "--dest1", "D:\\dist",
      "--copy-method", "made",
      "--output", BatchOut().toStdString()};
  // clang-format on
  for (auto _ : state) {
    if (RunBatch(args) != 0) {
      state.SkipWithError("dovrin-batch failed");
      break;
    }
  }
  // Both sides must have written the same job.
  QFile a(WindowOut()), b(BatchOut());
  if (a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) &&
      a.readAll() != b.readAll()) {
    state.SkipWithError("the window and dovrin-batch wrote different files");
  }
}
BENCHMARK(BM_MakeExaBatch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  QApplication::setFont(dovrin::WindowFont());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
