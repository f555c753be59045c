#!/usr/bin/env bash
# Runs a command that leaks on purpose and succeeds only if the leak checker it runs under failed
# it with a leak report whose stack shows the leaking code: a line matching <where>, an extended
# regular expression such as "showEvent.*deliberate_leak\.cpp".
# Usage: expect_leak_report.sh <where> <command...>
set -u

if [ $# -lt 2 ]; then
    echo "usage: expect_leak_report.sh <where> <command...>" >&2
    exit 2
fi
where=$1
shift

log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" >"$log" 2>&1
status=$?

if [ "$status" -eq 0 ]; then
    echo "leak check: FAIL: the deliberate leak went unreported (exit status 0):" >&2
    tail -n 40 "$log" >&2
    exit 1
fi
if ! grep -qE 'ERROR: LeakSanitizer: detected memory leaks|definitely lost in loss record' "$log"; then
    echo "leak check: FAIL: the run failed (exit status $status) without a leak report:" >&2
    tail -n 40 "$log" >&2
    exit 1
fi
if ! grep -qE -- "$where" "$log"; then
    echo "leak check: FAIL: no line of the leak report matches '$where':" >&2
    tail -n 60 "$log" >&2
    exit 1
fi
echo "leak check: the leak was reported (exit status $status):"
grep -E -- "$where" "$log" | head -n 3
exit 0
