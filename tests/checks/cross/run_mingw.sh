#!/usr/bin/env bash
# Builds the flight core and the flight-grid program for 64-bit Windows with MinGW-w64, twice:
# with its long double, the x87 type, whose sinl and cosl are MinGW's own, and with the software
# extended type that a compiler with a 64-bit long double (MSVC) needs. Runs both under wine and
# checks that they print the very flights that this machine's build prints.
# Usage: run_mingw.sh <source dir> <build dir> <this machine's flight_grid_summary>
set -u

if [ $# -ne 3 ]; then
    echo "usage: run_mingw.sh <source dir> <build dir> <flight_grid_summary>" >&2
    exit 2
fi
source_dir=$1
build_dir=$2
native_summary=$3
# The same grid as the aarch64 check: every fifth speed, with every elevation and altitude.
speed_step=5

for tool in x86_64-w64-mingw32-g++ wine wineserver; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (Debian packages g++-mingw-w64-x86-64-win32, wine, wine64)"
        exit 77
    fi
done

mkdir -p "$build_dir"
build_dir=$(cd "$build_dir" && pwd)

# wine gets its own prefix and home in the build folder, and no display: the programs are
# console ones. No prompts for the .NET and HTML engines, no menu entries.
export WINEPREFIX=$build_dir/wine-prefix
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME=$build_dir/wine-home
unset DISPLAY WAYLAND_DISPLAY XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR
mkdir -p "$HOME"
# Stops this prefix's wineserver, and nothing else.
trap 'wineserver -k >/dev/null 2>&1 </dev/null' EXIT

# A prefix whose making was cut short is made again.
prefix_ready=$WINEPREFIX/made-by-run_mingw
if [ ! -e "$prefix_ready" ]; then
    rm -rf "$WINEPREFIX"
    if ! wine wineboot --init >"$build_dir/wineboot.log" 2>&1 </dev/null || ! wineserver -w </dev/null; then
        cat "$build_dir/wineboot.log"
        echo "FAIL: wine could not make its prefix in $WINEPREFIX"
        exit 1
    fi
    touch "$prefix_ready"
fi

"$native_summary" "$speed_step" >"$build_dir/native.txt" || { echo "FAIL: $native_summary failed"; exit 1; }

# <variant> <extra CMake arguments>
check_variant() {
    local variant=$1
    shift
    local variant_dir=$build_dir/$variant
    mkdir -p "$variant_dir"
    if ! cmake -S "$source_dir/tests/checks/cross" -B "$variant_dir" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/x86_64-w64-mingw32.cmake" "$@" \
            >"$variant_dir/configure.log" 2>&1; then
        cat "$variant_dir/configure.log"
        echo "FAIL: the Windows build ($variant) could not be configured"
        return 1
    fi
    if ! cmake --build "$variant_dir" -j 2 >"$variant_dir/build.log" 2>&1; then
        cat "$variant_dir/build.log"
        echo "FAIL: the Windows build ($variant) failed"
        return 1
    fi
    if ! wine "$variant_dir/flight_grid_summary.exe" "$speed_step" </dev/null >"$variant_dir/windows-crlf.txt"; then
        echo "FAIL: the Windows program ($variant) failed under wine"
        return 1
    fi
    # The Windows C library ends its lines with CR LF.
    tr -d '\r' <"$variant_dir/windows-crlf.txt" >"$variant_dir/windows.txt"
    if ! cmp -s "$build_dir/native.txt" "$variant_dir/windows.txt"; then
        echo "FAIL: the Windows flights ($variant) differ from this machine's (< here, > Windows):"
        diff "$build_dir/native.txt" "$variant_dir/windows.txt" | head -n 20
        return 1
    fi
    echo "Windows ($variant) under wine: $(wc -l <"$build_dir/native.txt") lines of flights, identical"
}

status=0
check_variant x87-long-double || status=1
check_variant software-extended -DBALISTROPHE_SOFTWARE_EXTENDED=ON || status=1
exit $status
