# Front door: thin wrapper around CMake. `make test` is what CI runs.
BUILD ?= build
JOBS  ?= $(shell nproc)
DEPS  := base window cli

.PHONY: all deps configure build test run bench clean

all: build

deps:
	@scripts/install-deps.sh $(DEPS)

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_EXTRA)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/tanlisten-bench

clean:
	rm -rf $(BUILD) build-*
