// Rendering and writing a large script against one raw write of the same
// bytes to the same folder, with and without a flush to disk: the script's
// write always flushes before it renames the file into place.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/batch_reader.h"
#include "core/batch_script.h"
#include "core/exa_job.h"
#include "core/job.h"
#include "core/path_helpers.h"

namespace {

namespace fs = std::filesystem;

// About 10 MB of compile lines.
dovrin::TBatchScript BigScript() {
  dovrin::TBatchScript script;
  script.AppendLine(dovrin::PreambleLine("C:\\ayac"));
  std::size_t bytes = 0;
  for (int i = 0; bytes < 10u << 20; ++i) {
    std::string line = "ayac -p\"0123456789abcdef\" C:\\work\\folder" +
                       std::to_string(i % 2000) + "\\source" +
                       std::to_string(i) + ".aya";
    bytes += line.size() + 2;
    script.AppendLine(line);
  }
  return script;
}

fs::path BenchDir() {
  static const fs::path dir = [] {
    const char* env = std::getenv("DOVRIN_BENCH_DIR");
    fs::path d =
        env ? fs::path(env) : fs::temp_directory_path() / "dovrin-bench";
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

void RawWrite(const std::string& bytes, const fs::path& p, bool sync) {
  const int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) std::abort();
  if (write(fd, bytes.data(), bytes.size()) !=
      static_cast<ssize_t>(bytes.size()))
    std::abort();
  if (sync) fsync(fd);
  close(fd);
}

void BM_RawWrite(benchmark::State& state) {
  const std::string bytes = BigScript().Render();
  const fs::path p = BenchDir() / "raw.bat";
  for (auto _ : state) RawWrite(bytes, p, false);
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_RawWrite)->Unit(benchmark::kMillisecond);

void BM_RawWriteSynced(benchmark::State& state) {
  const std::string bytes = BigScript().Render();
  const fs::path p = BenchDir() / "raw.bat";
  for (auto _ : state) RawWrite(bytes, p, true);
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_RawWriteSynced)->Unit(benchmark::kMillisecond);

void BM_RenderAndWriteToFile(benchmark::State& state) {
  const dovrin::TBatchScript script = BigScript();
  const fs::path p = BenchDir() / "script.bat";
  for (auto _ : state) script.WriteToFile(*dovrin::Env::Default(), p.string());
  state.SetBytesProcessed(state.iterations() * script.Render().size());
}
BENCHMARK(BM_RenderAndWriteToFile)->Unit(benchmark::kMillisecond);

// The script's write and the raw write in turns, so that the ratio of
// their times holds whatever the disk does meanwhile: "ratio" is the median
// of the pairs' ratios.
void BM_RenderAndWriteAgainstRawWrite(benchmark::State& state) {
  const dovrin::TBatchScript script = BigScript();
  const fs::path raw = BenchDir() / "raw.bat";
  const fs::path file = BenchDir() / "script.bat";
  using Clock = std::chrono::steady_clock;
  std::vector<double> ratios;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    RawWrite(script.Render(), raw, true);
    const Clock::time_point t1 = Clock::now();
    script.WriteToFile(*dovrin::Env::Default(), file.string());
    const Clock::time_point t2 = Clock::now();
    ratios.push_back(std::chrono::duration<double>(t2 - t1).count() /
                     std::chrono::duration<double>(t1 - t0).count());
  }
  std::sort(ratios.begin(), ratios.end());
  state.counters["ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
}
BENCHMARK(BM_RenderAndWriteAgainstRawWrite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// Appending the lines; the script is kept rendered as it grows.
void BM_BuildBigScript(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BigScript().Render().size());
}
BENCHMARK(BM_BuildBigScript)->Unit(benchmark::kMillisecond);

// UniqueDirectories over n sources spread over n / 100 folders.
void BM_UniqueDirectories(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::string> sources;
  for (int i = 0; i < n; ++i)
    sources.push_back("C:\\work\\folder" +
                      std::to_string((i * 7919) % (n / 100)) + "\\source" +
                      std::to_string(i) + ".aya");
  for (auto _ : state)
    benchmark::DoNotOptimize(dovrin::UniqueDirectories(sources));
  state.SetComplexityN(n);
}
BENCHMARK(BM_UniqueDirectories)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// BuildExaScript over 200,000 sources in 2,000 folders, encrypted, copied
// to two destinations: range(0) 0 copies the made files, 1 every .exa file
// of each folder; range(1) 1 puts a blank in every folder, so that every
// path is quoted.
void BM_BuildExaScript(benchmark::State& state) {
  dovrin::TExaJob job;
  job.CompilerDir = "C:\\ayac";
  job.Encrypt = true;
  job.Passphrase = "0123456789abcdef";
  job.Copy = {true, "D:\\dist", "E:\\backup", state.range(0) == 1};
  const std::string folder =
      state.range(1) == 1 ? "C:\\my work\\folder" : "C:\\work\\folder";
  for (int i = 0; i < 200000; ++i)
    job.Sources.push_back(folder + std::to_string((i * 37) % 2000) +
                          "\\source" + std::to_string(i) + ".aya");
  std::size_t bytes = 0;
  for (auto _ : state) {
    const dovrin::TBatchScript script = dovrin::BuildExaScript(job);
    bytes = script.Render().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_BuildExaScript)
    ->ArgNames({"all", "quoted"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Reading a batch file back into its job against making it: 200,000 sources
// in 2,000 folders, with Japanese names (so every text is converted),
// encrypted, copied to two folders. range(0): 0 copies the made files, 1
// every .exa file of each folder (the reader sorts the sources, as the
// maker does); range(1): 1 puts a blank in every folder, so that every
// path is quoted.
dovrin::TJob BigExaJob(const benchmark::State& state) {
  dovrin::TJob job;
  job.Kind = dovrin::TJobKind::kExa;
  job.CompilerDir = "C:\\ayac";
  job.Encrypt = true;
  job.Passphrase = "0123456789abcdef";
  job.Copy = {true, "D:\\dist", "E:\\backup", state.range(0) == 1};
  const std::string folder =
      state.range(1) == 1 ? "C:\\作業 中\\フォルダ" : "C:\\作業\\フォルダ";
  job.Sources.reserve(200000);
  for (int i = 0; i < 200000; ++i)
    job.Sources.push_back(folder + std::to_string((i * 37) % 2000) +
                          "\\ソース" + std::to_string(i) + ".aya");
  return job;
}

void BM_MakeBatch200k(benchmark::State& state) {
  const dovrin::TJob job = BigExaJob(state);
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    dovrin::TJob copy = job;
    state.ResumeTiming();
    bytes = dovrin::MakeBatch(std::move(copy)).value().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_MakeBatch200k)
    ->ArgNames({"all", "quoted"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_ReadJob200k(benchmark::State& state) {
  const std::string batch = dovrin::MakeBatch(BigExaJob(state)).value();
  for (auto _ : state) {
    const dovrin::TBatchReading read = dovrin::ReadJob(batch);
    if (!read.ok()) std::abort();
    benchmark::DoNotOptimize(read.value().Sources.size());
  }
  state.SetBytesProcessed(state.iterations() * batch.size());
}
BENCHMARK(BM_ReadJob200k)
    ->ArgNames({"all", "quoted"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The time this thread has run, which other work on the machine does not
// lengthen.
double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Reading and making in turns, each timed up to its result (the job read,
// the batch made), neither the job's copy before nor the result's release
// after, in the thread's own time: "ratio" is the median of the pairs'
// ratios, read / make (goal <= 1).
void BM_ReadJobAgainstMakeBatch200k(benchmark::State& state) {
  const dovrin::TJob job = BigExaJob(state);
  const std::string batch = dovrin::MakeBatch(job).value();
  std::vector<double> ratios;
  for (auto _ : state) {
    dovrin::TJob copy = job;
    const double t0 = ThreadSeconds();
    dovrin::TJobOutcome made = dovrin::MakeBatch(std::move(copy));
    const double t1 = ThreadSeconds();
    dovrin::TBatchReading read = dovrin::ReadJob(batch);
    const double t2 = ThreadSeconds();
    if (!made.ok() || !read.ok() || made.value() != batch) std::abort();
    ratios.push_back((t2 - t1) / (t1 - t0));
  }
  std::sort(ratios.begin(), ratios.end());
  state.counters["ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
}
BENCHMARK(BM_ReadJobAgainstMakeBatch200k)
    ->ArgNames({"all", "quoted"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

}  // namespace

BENCHMARK_MAIN();
