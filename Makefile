# Thin wrapper over CMake. `make run` and `make test` set up a fresh Debian 12 machine first.
BUILD ?= build
JOBS  ?= $(shell nproc)
ARGS  ?=

.PHONY: deps configure build run test bench clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/dustrun $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/dustrun_bench

clean:
	rm -rf $(BUILD)
