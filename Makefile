# The two commands of Balistrophe: `make run` builds and starts the program, `make test` builds
# and runs every test, then the same tests under the address and undefined-behaviour sanitizers.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build deps clean

run: build
	./build/default/window/balistrophe

test: deps
	cmake --preset default -DBALISTROPHE_WERROR=ON
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -j $(JOBS)
	cmake --preset sanitize -DBALISTROPHE_WERROR=ON
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

deps:
	@bash scripts/install-deps.sh

clean:
	rm -rf build
