# Front door: thin wrapper around CMake. `make test` is what CI runs.
BUILD ?= build
JOBS  ?= $(shell nproc)
DEPS  := base window cli
# The date of the newest changelog entry dates everything the packages hold,
# so that the same source gives the same bytes (reproducible builds), from a
# checkout as from a release tarball without .git.
SOURCE_DATE_EPOCH ?= $(shell scripts/quelldatum.sh)
export SOURCE_DATE_EPOCH

.PHONY: all deps configure build test run bench bench-cli bench-check bench-verifier bench-window screenshots package package-check windows-test windows-package windows-package-check reproducible-check screenshots-windows bench-windows fuzz mutation mutation-windows clean

all: build

deps:
	@scripts/install-deps.sh $(DEPS)

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_EXTRA)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Opens the window (needs a display; the README says how to do without).
# Builds the window program alone, not every test and benchmark.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target tanlisten
	$(BUILD)/app/tanlisten

bench: build
	$(BUILD)/bench/tanlisten-bench

# The largest run through the window (offscreen) beside the run without one.
bench-window: build
	$(BUILD)/bench/tanlisten-bench-window

# Screenshots of the window under Xvfb, into out/.
screenshots: build
	@scripts/install-deps.sh shot
	scripts/fensterbild.sh $(BUILD)/app/tanlisten out

# tanlisten-cli on the largest run beside dd bs=1M (wall time, peak memory).
bench-cli: build
	bench/cli-bench.sh $(BUILD)

# tanlisten-cli check on the largest list beside making it (wall time, peak memory).
bench-check: build
	bench/check-bench.sh $(BUILD)

# tanlisten-cli verifier: a small list and the largest (extrapolated from
# 99 x 500 TANs; bench/verifier-bench.sh --full measures it whole).
bench-verifier: build
	bench/verifier-bench.sh $(BUILD)

# The .deb and .tar.gz, in $(BUILD), and their SHA256SUMS beside them.
package: build
	@scripts/install-deps.sh package
	scripts/package.sh $(BUILD)

# Builds the packages in a scratch folder, unpacks the .deb with dpkg -x and
# runs the installed tanlisten-cli once.
package-check: build
	@scripts/install-deps.sh package
	scripts/package-check.sh $(BUILD)

# The Windows build (MinGW-w64): library, tanlisten.exe with the native window,
# tanlisten-cli.exe and all their tests, run under Wine on a virtual X server
# (build-windows, its own Wine prefix inside).
windows-test:
	JOBS=$(JOBS) scripts/windows-test.sh build-windows

# The Windows zip and NSIS setup, in build-windows (a new build-windows is
# first configured, built and tested as windows-test does).
windows-package:
	JOBS=$(JOBS) scripts/windows-package.sh build-windows

# The zip's contents and the programs' DLL imports; the setup installed
# silently under Wine in a prefix of its own, the installed tanlisten-cli.exe
# run once, the silent uninstall, and nothing of the install left.
windows-package-check: windows-package
	scripts/windows-package-check.sh build-windows

# The packages of this commit built twice, here and in a fresh clone
# elsewhere, compared byte for byte (SHA256SUMS).
reproducible-check:
	JOBS=$(JOBS) scripts/reproducible-check.sh

# The largest run through the native window under Wine, beside the run without one.
bench-windows:
	@scripts/install-deps.sh shot
	JOBS=$(JOBS) scripts/windows-build.sh build-windows
	scripts/bench-windows.sh build-windows

# Screenshots of tanlisten.exe under Wine on Xvfb, into out/windows.
screenshots-windows:
	@scripts/install-deps.sh shot
	JOBS=$(JOBS) scripts/windows-build.sh build-windows
	scripts/fensterbild-windows.sh build-windows out/windows

# libFuzzer on reading and correcting the number fields, FUZZ_SECONDS (60) long,
# with sanitizers (build-fuzz; a finding fails and is kept in build-fuzz/funde/).
fuzz:
	JOBS=$(JOBS) scripts/fuzz.sh build-fuzz

# Mutation testing of generation/, system/ and cli/ (a seeded sample of
# MUTANTEN one-line faults, SAAT the seed; build-mutation/, not part of test).
mutation:
	JOBS=$(JOBS) scripts/mutation.sh

# The same for the Windows code (system/windows/, the CLI's Windows files,
# system/*.h), cross-built in build-mutation-windows and tested under Wine.
mutation-windows:
	JOBS=$(JOBS) scripts/mutation.sh --windows

clean:
	rm -rf $(BUILD) build-*
