#!/usr/bin/env bash
# Runs a command that leaks on purpose and succeeds only if the leak checker it runs under failed
# it with a leak report that names the leaking function.
# Usage: expect_leak_report.sh <function> <command...>
set -u

if [ $# -lt 2 ]; then
    echo "usage: expect_leak_report.sh <function> <command...>" >&2
    exit 2
fi
function=$1
shift

log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" >"$log" 2>&1
status=$?

if [ "$status" -eq 0 ]; then
    echo "leak check: FAIL: the deliberate leak in $function went unreported (exit status 0):" >&2
    tail -n 40 "$log" >&2
    exit 1
fi
if ! grep -qE 'ERROR: LeakSanitizer: detected memory leaks|definitely lost in loss record' "$log"; then
    echo "leak check: FAIL: the run failed (exit status $status) without a leak report:" >&2
    tail -n 40 "$log" >&2
    exit 1
fi
if ! grep -q -- "$function" "$log"; then
    echo "leak check: FAIL: the leak report does not name $function:" >&2
    tail -n 60 "$log" >&2
    exit 1
fi
echo "leak check: the leak in $function was reported (exit status $status)"
exit 0
