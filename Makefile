# Top-level entry points over CMake.
#   make run    set up what is missing, build a release build, start the window
#   make test   set up what is missing, build with sanitizers, run every test
#   make bench  build the benchmarks in release mode and run them
#   make install    install the release build under $(PREFIX), staged under
#                   $(DESTDIR) when given
#   make package    build the Debian package of the release build
#   make windows    cross-build core, text, cli and their tests for Windows

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE_DIR := build/release
TEST_DIR := build/test
BENCH_DIR := build/bench
WINDOWS_DIR := build/windows
CMAKE_GEN := -G "Unix Makefiles"
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps release run test bench install package windows windows-test format clean

all: release

deps:
	@bash scripts/install-deps.sh

$(RELEASE_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DDOVRIN_BUILD_TESTS=OFF

release: deps $(RELEASE_DIR)/CMakeCache.txt
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: release
	./$(RELEASE_DIR)/app/dovrin

$(TEST_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(TEST_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DDOVRIN_SANITIZE=ON

test: deps $(TEST_DIR)/CMakeCache.txt
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)
	@if command -v x86_64-w64-mingw32-g++-posix >/dev/null && [ -x /usr/lib/wine/wine64 ]; then \
	  $(MAKE) --no-print-directory windows-test; \
	else echo "make test: no mingw-w64 or Wine, the Windows tests are skipped"; fi

# The toolchain file's path must be absolute.
$(WINDOWS_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(WINDOWS_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake -DDOVRIN_BUILD_GUI=OFF

windows: deps $(WINDOWS_DIR)/CMakeCache.txt
	cmake --build $(WINDOWS_DIR) -j $(JOBS)

windows-test: windows
	bash scripts/wine-test.sh $(WINDOWS_DIR) -j $(JOBS)

$(BENCH_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BENCH_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DDOVRIN_BUILD_TESTS=OFF -DDOVRIN_BUILD_BENCH=ON

bench: deps $(BENCH_DIR)/CMakeCache.txt
	cmake --build $(BENCH_DIR) -j $(JOBS)
	bash bench/run.sh $(BENCH_DIR)

install: release
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_DIR) --prefix "$(PREFIX)"

package: release
	cd $(RELEASE_DIR) && cpack

format:
	clang-format -i $$(git ls-files '*.h' '*.cc' '*.cpp')

clean:
	rm -rf build
