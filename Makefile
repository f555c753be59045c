# The two commands of Balistrophe: `make run` builds and starts the program, `make test` builds
# and runs every test, then the same tests under the address and undefined-behaviour sanitizers.
# `make run` and `make build` use build/default; `make test` has its own build folders
# (build/test, build/test-sanitize), where warnings are errors and no test may be left out.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build deps clean

run: build
	./build/default/window/balistrophe

test: deps
	cmake --preset test
	cmake --build --preset test -j $(JOBS)
	ctest --preset test -j $(JOBS)
	cmake --preset test-sanitize
	cmake --build --preset test-sanitize -j $(JOBS)
	ctest --preset test-sanitize -j $(JOBS)

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

deps:
	@bash scripts/install-deps.sh

clean:
	rm -rf build
