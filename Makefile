# The two commands of Balistrophe: `make run` builds and starts the program, `make test` builds
# and runs every test, then the same tests under the address and undefined-behaviour sanitizers.
# `make run` and `make build` use build/default; `make test` has its own build folders
# (build/test, build/test-sanitize), where warnings are errors and no test may be left out.
# `make quick` builds build/default and runs only the in-process tests there.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test quick build deps clean

run: build
	./build/default/window/balistrophe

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
quick: build
	ctest --preset quick -j $(JOBS)

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

deps:
	@bash scripts/install-deps.sh

clean:
	rm -rf build
