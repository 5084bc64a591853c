# Thin wrapper over CMake. `make run` and `make test` set up a fresh Debian 12 machine first.
BUILD ?= build
JOBS  ?= $(shell nproc)
ARGS  ?=

.PHONY: deps configure build run test bench clean sanitize fuzz install package web test-web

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

# The game, its assets, desktop entry, icons, metainfo and manual page under PREFIX (as the
# package lays them out under /usr); DESTDIR is honoured.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# build/dustrun_VERSION_ARCH.deb
package: build
	cd $(BUILD) && cpack -G DEB

# The game in the browser (WebAssembly + WebGL2) in build-web/, and its checks in headless chromium.
web:
	@bash scripts/build-web.sh

test-web:
	@bash scripts/test-web.sh

bench: build
	./$(BUILD)/dustrun_bench
	bash scripts/with-display.sh bash bench/window_fps.sh $(BUILD)/dustrun

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, in its own build folder.
sanitize: deps
	@cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUSTRUN_SANITIZE=ON \
		-DDUSTRUN_WERROR=OFF >/dev/null
	@cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-suppressions.txt \
		ctest --output-on-failure -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS (default 60), in parallel; crash inputs land in build-fuzz/.
FUZZ_SECONDS ?= 60
fuzz: deps
	@bash scripts/install-fuzz-deps.sh
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUSTRUN_FUZZ=ON \
		-DDUSTRUN_WERROR=OFF -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	@bash scripts/run-fuzz.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz
