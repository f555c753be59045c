#!/usr/bin/env bash
# Builds the flight core and the flight-grid program for aarch64, where long double is a 128-bit
# software type and the flight uses its own software extended type, runs it under qemu and checks
# that it prints the very flights that this machine's build prints.
# Usage: run_aarch64.sh <source dir> <build dir> <this machine's flight_grid_summary>
set -u

if [ $# -ne 3 ]; then
    echo "usage: run_aarch64.sh <source dir> <build dir> <flight_grid_summary>" >&2
    exit 2
fi
source_dir=$1
build_dir=$2
native_summary=$3
# Every fifth speed, with every elevation and altitude: the whole grid is compared on this
# machine, in one process, by test_extended_agreement.
speed_step=5

for tool in aarch64-linux-gnu-g++ qemu-aarch64-static; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (Debian packages g++-aarch64-linux-gnu, qemu-user-static)"
        exit 77
    fi
done

mkdir -p "$build_dir"
if ! cmake -S "$source_dir/tests/checks/cross" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/aarch64-linux-gnu.cmake" >"$build_dir/configure.log" 2>&1; then
    cat "$build_dir/configure.log"
    echo "FAIL: the aarch64 build could not be configured"
    exit 1
fi
if ! cmake --build "$build_dir" -j 2 >"$build_dir/build.log" 2>&1; then
    cat "$build_dir/build.log"
    echo "FAIL: the aarch64 build failed"
    exit 1
fi

"$native_summary" "$speed_step" >"$build_dir/native.txt" || { echo "FAIL: $native_summary failed"; exit 1; }
qemu-aarch64-static "$build_dir/flight_grid_summary" "$speed_step" >"$build_dir/aarch64.txt" ||
    { echo "FAIL: the aarch64 program failed under qemu"; exit 1; }

if ! cmp -s "$build_dir/native.txt" "$build_dir/aarch64.txt"; then
    echo "FAIL: the aarch64 flights differ from this machine's (< here, > aarch64):"
    diff "$build_dir/native.txt" "$build_dir/aarch64.txt" | head -n 20
    exit 1
fi
echo "aarch64 under qemu: $(wc -l <"$build_dir/native.txt") lines of flights, identical"
