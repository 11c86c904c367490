# The two everyday commands are `make play` and `make test`; each installs what is missing first.
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

FUZZ_SECONDS ?= 30

.PHONY: deps build debug asan play install package test test-debug test-asan bench fuzz clean

deps:
	@scripts/setup-deps

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

debug: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

play: build
	@scripts/play build/release/hemline

# The binary in PREFIX/bin, its content in PREFIX/share/hemline (DESTDIR is honoured).
install: build
	cmake --install build/release --prefix $(PREFIX) --strip

# The Debian package, in build/package/.
package: build
	cpack --config build/release/CPackConfig.cmake -B $(CURDIR)/build/package

test-debug: debug
	ctest --preset debug -j $(JOBS)

test-asan: asan
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --preset asan -j $(JOBS)

test: test-debug test-asan

# libFuzzer targets (clang) over the remote config, input scripts, command line, the three content files and the save, FUZZ_SECONDS each.
fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	scripts/fuzz build/fuzz $(FUZZ_SECONDS)

bench: build
	build/release/hemline_bench

clean:
	rm -rf build
