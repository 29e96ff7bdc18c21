# Quick start: `make run` builds and starts Tessaly; `make test` builds and runs every test.
JOBS ?= $(shell nproc)
BUILD ?= build
FUZZ_SECONDS ?= 300

.PHONY: run test deps build build-asan build-tsan test-release test-asan test-tsan bench fuzz clean

deps:
	@bash scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD)/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD)/release -j $(JOBS)

build-asan: deps
	@cmake -S . -B $(BUILD)/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSALY_SANITIZE=ON >/dev/null
	@cmake --build $(BUILD)/asan -j $(JOBS)

run: build
	@bash scripts/run-window $(BUILD)/release

test-release: build
	@cd $(BUILD)/release && ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	@cd $(BUILD)/asan && \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS)

# ThreadSanitizer: only the core and the suite that runs drawings on several threads.
build-tsan: deps
	@cmake -S . -B $(BUILD)/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALY_SANITIZE=thread \
	  -DTESSALY_WINDOW=OFF >/dev/null
	@cmake --build $(BUILD)/tsan -j $(JOBS) --target thread_tests

test-tsan: build-tsan
	@TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 $(BUILD)/tsan/tests/thread_tests --gtest_brief=1

test: test-release test-asan test-tsan

bench: build
	@$(BUILD)/release/tessaly-bench

fuzz: deps
	@bash scripts/run-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)

# Windows cross build (MinGW-w64, tested under Wine). Qt for Windows takes about
# 40 minutes to build once; it is cached under ~/.cache/tessaly/.
.PHONY: windows-deps windows-qt windows-gtest

windows-deps:
	@bash scripts/windows/install-deps

windows-qt: windows-deps
	@bash scripts/windows/build-qt

windows-gtest: deps windows-deps
	@bash scripts/windows/build-gtest

# The core and tessaly-cli for Windows (no Qt) with the core's and the command
# line's GoogleTest suites, run under Wine (scripts/windows/wine-run as the
# cross-compiling emulator), then tessaly-cli.exe held to the Linux build on the
# shared samples. Needs no Qt for Windows: this is the part CI runs.
.PHONY: windows-core test-windows-core test-windows

WINDOWS_CORE_TARGETS = tessaly-cli text_tests jww_tests cli_tests thread_tests

windows-core: deps windows-deps windows-gtest
	@cmake -S . -B $(BUILD)/windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DTESSALY_WINDOW=OFF -DTESSALY_TESTS=ON \
	  "-DCMAKE_PREFIX_PATH=$$(bash scripts/windows/header-libs | tail -1);$$(bash scripts/windows/build-gtest | tail -1)" \
	  -DCMAKE_CROSSCOMPILING_EMULATOR=$(CURDIR)/scripts/windows/wine-run >/dev/null
	@cmake --build $(BUILD)/windows -j $(JOBS) --target $(WINDOWS_CORE_TARGETS)

test-windows-core: windows-core build
	@cd $(BUILD)/windows && ctest --output-on-failure
	@bash scripts/windows/cli-samples $(BUILD)/release/tessaly-cli $(BUILD)/windows/tessaly-cli.exe

test-windows: test-windows-core

# The Windows package: Qt for Windows (built once, cached), tessaly.exe and
# tessaly-cli.exe, laid out with the Qt DLLs, plugins, translations, README and
# licence texts in $(BUILD)/windows/dist/tessaly-windows-x64/ and zipped beside it;
# then the window is started under Wine on a virtual display and photographed.
.PHONY: windows windows-smoke
TESSALY_CACHE ?= $(HOME)/.cache/tessaly
QT_SOURCE = $(TESSALY_CACHE)/src/qt6-base-$$(dpkg-query -W -f='$${Version}' qt6-base-dev)

windows: deps windows-qt
	@qt=$$(bash scripts/windows/build-qt | tail -1) && \
	cmake -S . -B $(BUILD)/windows-window -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DTESSALY_WINDOW=ON -DTESSALY_TESTS=OFF \
	  "-DCMAKE_PREFIX_PATH=$$qt;$$(bash scripts/windows/header-libs | tail -1)" >/dev/null && \
	cmake --build $(BUILD)/windows-window -j $(JOBS) --target tessaly tessaly-cli && \
	bash scripts/windows/package $(BUILD)/windows-window "$$qt" "$(QT_SOURCE)" $(BUILD)/windows/dist

windows-smoke: windows
	@bash scripts/windows/window-smoke $(BUILD)/windows/dist/tessaly-windows-x64/tessaly.exe \
	  $(BUILD)/windows/tessaly-window.png \
	  ../shared/samples/ansi-template-a.jww ../shared/samples/unicode-2blocks.jww
