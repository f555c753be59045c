#!/usr/bin/env bash
# Flies many flights in one window and prints the program's resident memory after the first 10
# flights and after the last one, to show whether long use makes it grow. It runs the soak test's
# window in its memory mode: the same mix of settings, targets, erasing, resizes and colour
# changes, with the window set back to its design size before each reading.
#
# Usage: scripts/measure_memory.sh [build-dir] [flights]
#        (defaults: build/default and 2000 flights; build the tests first, e.g. with make build)
set -u

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
flights=${2:-2000}
soak=$build/tests/test_soak

if [ ! -x "$soak" ]; then
    echo "measure_memory: $soak not found; build the tests first" >&2
    exit 1
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT

start=$(date +%s)
QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 QTEST_FUNCTION_TIMEOUT=86400000 \
    BALISTROPHE_SOAK_FLIGHTS=$flights BALISTROPHE_SOAK_MEMORY=1 \
    "$soak" manyFlightsLandWhereTheModelSays >"$log" 2>&1
status=$?
elapsed=$(($(date +%s) - start))

readings=$(grep '^VmRSS after' "$log")
[ -n "$readings" ] && echo "$readings"
if [ "$(grep -c '' <<<"$readings")" -lt 2 ] || [ -z "$readings" ]; then
    echo "measure_memory: the run ended after ${elapsed} s before its last reading (status $status):" >&2
    tail -n 20 "$log" >&2
    exit 1
fi
echo "($flights flights in ${elapsed} s)"
if [ "$status" -ne 0 ]; then
    echo "measure_memory: note: the soak's own checks failed (status $status):" >&2
    grep -A3 '^FAIL' "$log" | head -n 20 >&2
fi
exit 0
