# The README's commands. Each one installs what is missing, configures and builds first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Debug
# The program tests spend their time waiting at the radio protocol's fixed pauses (a whole run
# takes well under a minute of processor time), so several run per core.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 4 )))

.PHONY: deps build test program-tests program-tests-beside-trees program-tests-in-package-tree sanitizer-trees-in-background test-tree sanitizer-trees asan-tree tsan-tree fuzz-brief sanitizers fuzz format-check run demo bench package package-check clean

deps:
	@./tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# The whole suite: the tree's format beside the program's tests' tree (the package's tree:
# optimised, with Debian's hardening flags, so one compile serves both). Then the program tests
# there, with the two sanitizer trees compiling beside them at the lowest priority: the tests
# take about half a minute of processor time, and the compilers take what they leave. Most
# tests wait on a clock they control (virtual time); the RF tools' gauge and transmit tests
# follow Qt's one-second timers, and the tests that drive radiosim or the command-line tool as
# separate processes over a pseudo-terminal (labelled realtime, in a pass of their own after the
# rest, see REALTIME_PRIORITY) wait in real time. Then, side by side, the Qt-free core under
# ASan+UBSan, the ring, receive-thread, terminal (display and transmit threads),
# several-ports-at-once and clock tests (the scan of every port at once among them), every
# station test (the report file written from several threads, the slots' threads serving radios
# plugged in and out, pulled, stopped, two with one serial number) and the windows' scan and
# apply on the session's worker under ThreadSanitizer, the fuzzers and the package check. Each
# part's output is shown whole when it ends.
test: deps
	$(MAKE) -j2 --output-sync=recurse format-check test-tree
	$(MAKE) -j2 --output-sync=recurse program-tests-beside-trees
	$(MAKE) -j3 --output-sync=recurse sanitizers fuzz-brief package-check

program-tests-beside-trees: program-tests-in-package-tree sanitizer-trees-in-background

program-tests-in-package-tree:
	$(MAKE) program-tests BUILD=$(PACKAGE_BUILD)

# nice applies within the session make runs in, which is where the tests are.
sanitizer-trees-in-background:
	nice -n 19 $(MAKE) sanitizer-trees

# The tests labelled realtime run radiosim and the command-line tool as processes of their own
# that talk over a pseudo-terminal in real time: a radiosim held off the processor for the
# protocol's 150 ms of silence looks like a radio that stopped answering. Where the system lets
# us (root, as make test runs to install its packages), that pass runs at the lowest real-time
# priority, so no ordinary process on the machine (compilers, other programs) can hold it off;
# together its processes take a few seconds of processor time, the rest is waiting.
REALTIME_PRIORITY := $(shell chrt --rr 1 true 2>/dev/null && echo chrt --rr 1)

# The program's tests in $(BUILD), after make build.
program-tests:
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure --no-tests=error \
	  -j $(TEST_JOBS) -LE realtime
	QT_QPA_PLATFORM=offscreen $(REALTIME_PRIORITY) ctest --test-dir $(BUILD) --output-on-failure \
	  --no-tests=error -j $(TEST_JOBS) -L realtime

fuzz-brief:
	$(MAKE) fuzz FUZZ_SECONDS=15

# The Debian package (build-package/qlwizard_*.deb) from an optimised build with Debian's
# hardening flags. The tree builds the tests and benchmarks too (make test runs the program's
# tests there); the package holds the programs only.
PACKAGE_BUILD ?= build-package
HARDENING = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
# The package strips its programs, so the tree's debug information serves only a failing test's
# backtrace: line tables are enough, and g++ then compiles the optimised code in about three
# quarters of the time full debug information takes. They come after Debian's "-g".
PACKAGE_OPTIMISE = -O2 -g1 -DNDEBUG
test-tree: deps
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQLW_PACKAGE=ON \
	  -DQLW_TESTS=ON -DQLW_BENCH=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(PACKAGE_OPTIMISE)" \
	  -DCMAKE_CXX_FLAGS="$$($(HARDENING) CXXFLAGS) $$($(HARDENING) CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(HARDENING) LDFLAGS)"
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)

package: test-tree
	rm -f $(PACKAGE_BUILD)/qlwizard_*.deb
	cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target package

# The package installed into a scratch root and tried there (packaging/check-package.sh).
package-check: package
	packaging/check-package.sh $(PACKAGE_BUILD)/qlwizard_*.deb

# Every C++ file of the tree in the style of .clang-format, and every source file with its
# licence line.
format-check: deps
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')
	tools/check-spdx.sh

# The sanitizer trees are built with clang (it compiles them in about 0.6 of g++'s time) and
# line tables only, all a sanitizer's report needs.
SANITIZER_CMAKE = cmake -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only

# One tree after the other, each on every processor.
sanitizer-trees:
	$(MAKE) asan-tree
	$(MAKE) tsan-tree

# The Qt-free core and its tests under ASan+UBSan, and the libFuzzer targets (fuzz/).
asan-tree: deps
	$(SANITIZER_CMAKE) -S . -B build-asan -DQLW_CORE_ONLY=ON -DQLW_SANITIZER=address -DQLW_FUZZ=ON
	cmake --build build-asan -j $(JOBS)

tsan-tree: deps
	$(SANITIZER_CMAKE) -S . -B build-tsan -DQLW_SANITIZER=thread -DQLW_BENCH=OFF
	cmake --build build-tsan -j $(JOBS) --target serialcore_tests serial_tests terminal_tests radioport_tests \
	  station_tests handoff_tests apply_tests bootup_tests

sanitizers: asan-tree tsan-tree
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)
	TSAN_OPTIONS="suppressions=$(CURDIR)/tools/tsan.supp halt_on_error=1" QT_NO_GLIB=1 QT_QPA_PLATFORM=offscreen \
	  ctest --test-dir build-tsan --output-on-failure -j $(JOBS) \
	  -R '^(ThreadHandOff|ReceiveRing|CommThread|ConcurrentPorts|ExchangeRule|PortsAtOnce|ReportFile|StationSlow|UnitTally|UnitReport|SlotList|AdapterId|WaitClock)'
	# The tests that show a window (the terminal page's, the start-up window's scan on the
	# session's worker, the program's start-up to apply) run Qt Gui's work on Qt's own thread
	# pool: they take the window suppressions too.
	cat tools/tsan.supp tools/tsan-windows.supp > build-tsan/tsan-windows.supp
	TSAN_OPTIONS="suppressions=$(CURDIR)/build-tsan/tsan-windows.supp halt_on_error=1" QT_NO_GLIB=1 \
	  QT_QPA_PLATFORM=offscreen ctest --test-dir build-tsan --output-on-failure -j $(JOBS) \
	  -R '^(RuvUru|TerminalScreen|TerminalPrint|ApplyOnWorker|ProgramScenario\.|Bootup\.AHandler|ScanModes/BootupPortGone\.)'

# Each libFuzzer target (built in build-asan) runs for FUZZ_SECONDS over a copy of its kept
# corpus (fuzz/corpus/<name>), JOBS of them at a time (tools/run-fuzzers.sh); a crash fails the
# run and leaves its input in build-asan/.
FUZZ_SECONDS ?= 20
fuzz: asan-tree
	tools/run-fuzzers.sh $(FUZZ_SECONDS) $(JOBS)

run: build
	mkdir -p run
	cd run && ../$(BUILD)/qlwizard

# The program against the simulated radio on COM1.
demo: build
	mkdir -p demo
	printf 'COM1=sim:drift=40,dxgood=10-30\r\n' > demo/comports.ini
	cd demo && ../$(BUILD)/qlwizard

# Benchmarks in an optimised build, run in a scratch directory (they write comports.ini).
bench: deps
	cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build-release -j $(JOBS) --target qlw_bench
	mkdir -p build-release/bench-run
	cd build-release/bench-run && ../bench/qlw_bench

clean:
	rm -rf $(BUILD) build-asan build-tsan build-release $(PACKAGE_BUILD)
