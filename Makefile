# The two commands of Balistrophe: `make run` builds and starts the program, `make test` builds
# and runs every test, then the same tests under the address and undefined-behaviour sanitizers.
# `make run` builds only the program, in build/default, and says little; `make build` builds
# everything there (the program, and the tests and benchmarks whose tools are installed).
# `make test` has its own build folders (build/test, build/test-sanitize), where warnings are
# errors and no test may be left out. `make quick` builds build/default and runs only the
# in-process tests there. Each installs what it needs first (scripts/install-deps.sh).

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# CMake's makefiles run make inside make; their folders are not worth a line each.
MAKEFLAGS += --no-print-directory

.PHONY: run program test quick build deps clean

run: program
	@./build/default/window/balistrophe

# Configures and builds the program alone, its output in a log that is shown only on a failure.
QUIETLY = mkdir -p build && { $(1); } >build/$(2).log 2>&1 || \
	{ tail -n 60 build/$(2).log >&2; echo "make: $(2) failed (whole log: build/$(2).log)" >&2; exit 1; }

program:
	@bash scripts/install-deps.sh run
	@echo "Building Balistrophe in build/default (log: build/make-run.log)"
	@$(call QUIETLY,cmake --preset default && \
		cmake --build --preset default --target balistrophe -j $(JOBS),make-run)

# A test that skips itself (exit status 77 where SKIP_RETURN_CODE allows it) fails make test.
NOTHING_SKIPPED = ! grep -q 'status="notrun"' $(1)/ctest-results.xml || \
	{ echo "make test: tests were skipped in $(1) (see above); make test runs them all" >&2; exit 1; }

test: deps
	cmake --preset test
	cmake --build --preset test -j $(JOBS)
	ctest --preset test -j $(JOBS) --output-junit ctest-results.xml
	@$(call NOTHING_SKIPPED,build/test)
	cmake --preset test-sanitize
	cmake --build --preset test-sanitize -j $(JOBS)
	ctest --preset test-sanitize -j $(JOBS) --output-junit ctest-results.xml
	@$(call NOTHING_SKIPPED,build/test-sanitize)

# Leaves out the tests that start an X server, the style and package checks and the aarch64 run.
quick:
	@bash scripts/install-deps.sh quick
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	ctest --preset quick -j $(JOBS)

build:
	@bash scripts/install-deps.sh run
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

deps:
	@bash scripts/install-deps.sh test

clean:
	rm -rf build
