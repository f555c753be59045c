#!/usr/bin/env bash
# Flies many flights in one window and prints the program's resident memory (VmRSS) and the
# heap's blocks in use after the first 100 flights and after the last one, and the growth
# between them, to show whether long use makes it grow. It runs two windows of the soak test in
# their memory mode, one after the other:
#   mixed:   the soak's mix of settings, targets, erasing, resizes and colour changes, its flights
#            started and ticked by code, with the window set back to its design size before each
#            reading (its resident memory rises over the first thousand flights or so, as the
#            allocator keeps what the pictures of the biggest window sizes freed; the heap in use
#            shows whether anything is still held);
#   clicked: one-tick flights (0° from the ground), each launched by a mouse click on Start and
#            landed by the window's own timer, as a user flies them.
#
# Usage: scripts/measure_memory.sh [build-dir] [flights] [mixed|clicked|both]
#        (defaults: build/default, 1100 flights, both; build the tests first, e.g. with make build)
set -u

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
flights=${2:-1100}
mode=${3:-both}
soak=$build/tests/window/test_soak

if [ ! -x "$soak" ]; then
    echo "measure_memory: $soak not found; build the tests first" >&2
    exit 1
fi
case $mode in
mixed) functions=(manyFlightsLandWhereTheModelSays) ;;
clicked) functions=(clickedOneTickFlightsLandAtOnce) ;;
both) functions=(manyFlightsLandWhereTheModelSays clickedOneTickFlightsLandAtOnce) ;;
*)
    echo "measure_memory: unknown mode '$mode' (mixed, clicked or both)" >&2
    exit 2
    ;;
esac

log=$(mktemp)
trap 'rm -f "$log"' EXIT

failed=0
for function in "${functions[@]}"; do
    start=$(date +%s)
    QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 QTEST_FUNCTION_TIMEOUT=86400000 \
        BALISTROPHE_SOAK_FLIGHTS=$flights BALISTROPHE_SOAK_MEMORY=1 \
        "$soak" "$function" >"$log" 2>&1
    status=$?
    elapsed=$(($(date +%s) - start))

    echo "$function:"
    readings=$(grep -E '^(VmRSS|heap in use) after' "$log")
    [ -n "$readings" ] && sed 's/^/  /' <<<"$readings"
    if [ "$(grep -c '^VmRSS' <<<"$readings")" -lt 2 ]; then
        echo "measure_memory: the run ended after ${elapsed} s before its last reading (status $status):" >&2
        tail -n 20 "$log" >&2
        failed=1
        continue
    fi
    for figure in VmRSS "heap in use"; do
        values=$(grep "^$figure after" <<<"$readings" | awk '{print $(NF - 1)}')
        [ -z "$values" ] && continue
        echo "  $figure growth: $(($(tail -n 1 <<<"$values") - $(head -n 1 <<<"$values")))" \
            "kB ($flights flights in ${elapsed} s)"
    done
    if [ "$status" -ne 0 ]; then
        echo "measure_memory: note: the soak's own checks failed (status $status):" >&2
        grep -A3 '^FAIL' "$log" | head -n 20 >&2
    fi
done
exit $failed
