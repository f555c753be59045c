#!/usr/bin/env bash
# Measures how fast flights play on a real X display: starts its own Xvfb on a free display, flies
# the default flight a few times, a flight drawn on every tick and the long Moon flight in the real
# window with its real timer, then runs a bare Qt program with a 10 ms precise timer for
# comparison. For each it prints the ticks delivered per second, the wall time against the
# simulated time (1.00 means real time) and the CPU time used per second.
#
# Usage: scripts/measure_realtime.sh [build-dir] [flight...]
#        (defaults: build/default; default ×5, in-sight, moon; build first, e.g. with make build)
set -u

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
shift $(($# > 0 ? 1 : 0))
flights=("$@")
[ ${#flights[@]} -eq 0 ] && flights=(default default default default default in-sight moon)
measure=$build/bench/measure_realtime
bare=$build/bench/bare_timer

for program in "$measure" "$bare"; do
    if [ ! -x "$program" ]; then
        echo "measure_realtime: $program not found; build the benchmarks first" >&2
        exit 1
    fi
done
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "measure_realtime: Xvfb is not installed (Debian package xvfb)" >&2
    exit 1
fi

source "$root/tests/support/xserver.sh"
work_dir=$(mktemp -d)
at_exit 'rm -rf "$work_dir"'
if ! xserver_start 1280x1024x24 10 "$work_dir/xvfb.log"; then
    echo "measure_realtime: could not start Xvfb" >&2
    exit 1
fi
display=$xserver_display
echo "Xvfb on display $display"

mkdir -m 700 "$work_dir/runtime"
export DISPLAY=$display QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 XDG_RUNTIME_DIR=$work_dir/runtime
"$measure" "${flights[@]}" || exit 1
"$bare" 5 || exit 1
