# Top-level entry points over CMake.
#   make run    set up what is missing, build a release build, start the window
#   make test   set up what is missing, build with sanitizers, run every test
#               and each fuzz target for 20 s
#   make bench  build the benchmarks in release mode and run them
#   make install    install the release build under $(PREFIX), staged under
#                   $(DESTDIR) when given
#   make package    build the Debian package of the release build
#   make windows    cross-build the window, the command-line tool and their
#                   tests for Windows (builds a static Qt for Windows once)
#   make windows-package  the zip for Windows users
#   make test WERROR=ON   the same, with compiler warnings as errors (CI);
#                   with CI set, a missing Wine or mingw-w64 fails the run
#   make format-check     fails when a source is not formatted as
#                   .clang-format says (make format formats them)
#   make fuzz-cmd   random jobs through Wine's cmd.exe for DURATION seconds
#                   (600) from SEED (the time); failures printed shrunk;
#                   CASE=I runs case I of SEED alone
#   make fuzz       the libFuzzer targets, FUZZ_SECONDS (600) each, or only
#                   those in FUZZ_TARGETS

# Each build tree is a preset of CMakePresets.json, in build/PRESET.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE_DIR := build/release
TEST_DIR := build/test
BENCH_DIR := build/bench
WINDOWS_DIR := build/windows
FUZZ_DIR := build/fuzz
PREFIX ?= /usr/local
WERROR ?= OFF
DESTDIR ?=

.PHONY: all deps release run test bench install package windows windows-test windows-package fuzz-cmd fuzz fuzz-build format format-check clean

all: release

deps:
	@bash scripts/install-deps.sh

$(RELEASE_DIR)/CMakeCache.txt: | deps
	cmake --preset release

release: deps $(RELEASE_DIR)/CMakeCache.txt
	cmake --build --preset release -j $(JOBS)

run: release
	./$(RELEASE_DIR)/app/dovrin

$(TEST_DIR)/CMakeCache.txt: | deps
	cmake --preset test -DDOVRIN_WERROR=$(WERROR)

# The short fuzz runs are the tests of the fuzz tree (label fuzz).
test: deps $(TEST_DIR)/CMakeCache.txt $(FUZZ_DIR)/CMakeCache.txt
	@cmake --preset test -DDOVRIN_WERROR=$(WERROR) >/dev/null
	cmake --build --preset test -j $(JOBS)
	ctest --preset test -j $(JOBS)
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_targets
	ctest --preset fuzz -j $(JOBS)
	@if command -v x86_64-w64-mingw32-g++-posix >/dev/null && [ -x /usr/lib/wine/wine64 ]; then \
	  $(MAKE) --no-print-directory windows-test; \
	elif [ -n "$$CI" ]; then \
	  echo "make test: CI needs mingw-w64 and Wine for the Windows tests" >&2; exit 1; \
	else echo "make test: no mingw-w64 or Wine, the Windows tests are skipped"; fi

# The window needs a static Qt for Windows, built once per machine outside
# the work tree (scripts/build-qt-windows.sh); DOVRIN_NO_WINDOWS_WINDOW=1
# leaves the window out for quick local runs.
windows: deps
	DOVRIN_WERROR=$(WERROR) bash scripts/configure-windows.sh $(WINDOWS_DIR)
	cmake --build --preset windows -j $(JOBS)

# The Wine prefix and the virtual X server are fixtures of the tests.
windows-test: windows
	ctest --preset windows -j $(JOBS)

windows-package: windows
	cmake --build $(WINDOWS_DIR) --target windows-package

SEED ?= $(shell date +%s)
DURATION ?= 600
fuzz-cmd: deps $(TEST_DIR)/CMakeCache.txt
	cmake --build --preset test -j $(JOBS) --target dovrin-batch cmd_fuzz
	export DOVRIN_WINE_CMD=$(TEST_DIR)/tests/wine_cmd; \
	bash tests/e2e/wine_cmd_fixture.sh start || exit 1; \
	status=0; ASAN_OPTIONS=detect_leaks=0 bash tests/e2e/cmd_fuzz.sh \
	  $(TEST_DIR)/cli/dovrin-batch $(TEST_DIR)/tests/cmd_fuzz \
	  $(TEST_DIR)/tests/cmd_fuzz_e2e --seed $(SEED) \
	  $(if $(CASE),--case $(CASE),--seconds $(DURATION)) || status=$$?; \
	bash tests/e2e/wine_cmd_fixture.sh stop; exit $$status

# libFuzzer needs clang; the libraries are built for it in a tree of their own.
$(FUZZ_DIR)/CMakeCache.txt: | deps
	cmake --preset fuzz

FUZZ_SECONDS ?= 600
FUZZ_TARGETS ?=
fuzz-build: deps $(FUZZ_DIR)/CMakeCache.txt
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_targets

fuzz: fuzz-build
	bash fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

$(BENCH_DIR)/CMakeCache.txt: | deps
	cmake --preset bench

bench: deps $(BENCH_DIR)/CMakeCache.txt
	cmake --build --preset bench -j $(JOBS)
	bash bench/run.sh $(BENCH_DIR)

install: release
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_DIR) --prefix "$(PREFIX)"

package: release
	cd $(RELEASE_DIR) && cpack

format:
	clang-format -i $$(git ls-files '*.h' '*.cc' '*.cpp')

format-check: deps
	clang-format --dry-run --Werror $$(git ls-files '*.h' '*.cc' '*.cpp')

clean:
	rm -rf build
