#!/usr/bin/env bash
# Starts Balistrophe where no display can be reached and checks that it ends cleanly: a non-zero
# exit status that is not a crash or an abort, exactly one line on stderr that speaks of the
# display, and nothing on stdout. Two cases: no display at all, and a display name whose server
# does not exist. Usage: no_display.sh <balistrophe>
set -u

if [ $# -ne 1 ]; then
    echo "usage: no_display.sh <balistrophe>" >&2
    exit 2
fi
program=$1

work_dir=$(mktemp -d)
trap 'rm -rf "$work_dir"' EXIT

# A display number no server answers on.
absent_display() {
    local number
    for number in $(seq 987 1087); do
        if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ]; then
            echo ":$number"
            return 0
        fi
    done
    return 1
}

failures=0

# Runs the program with the given environment changes (arguments to env) and checks the outcome.
check_case() {
    local name=$1
    shift
    local out="$work_dir/stdout" err="$work_dir/stderr"
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" timeout 60 "$program" >"$out" 2>"$err" </dev/null
    local status=$?
    local problems=()
    if [ "$status" -eq 0 ]; then
        problems+=("it exited with status 0")
    elif [ "$status" -eq 124 ]; then
        problems+=("it was still running after 60 s")
    elif [ "$status" -ge 128 ]; then
        problems+=("it ended with status $status (signal $((status - 128)))")
    fi
    if [ -s "$out" ]; then
        problems+=("it wrote to stdout: $(head -c 200 "$out")")
    fi
    local lines
    lines=$(grep -c '' "$err")  # a last line without its newline counts too
    if [ "$lines" -ne 1 ]; then
        problems+=("it wrote $lines lines to stderr instead of one")
    elif ! grep -qi 'display' "$err"; then
        problems+=("its message does not mention the display")
    fi
    if [ ${#problems[@]} -eq 0 ]; then
        echo "no_display: $name: exit status $status, stderr: $(cat "$err")"
        return
    fi
    failures=$((failures + 1))
    echo "no_display: FAIL: $name:" >&2
    local problem
    for problem in "${problems[@]}"; do
        echo "    $problem" >&2
    done
    echo "    stderr was:" >&2
    sed 's/^/        /' "$err" | head -n 20 >&2
}

check_case "DISPLAY and WAYLAND_DISPLAY unset"

if display=$(absent_display); then
    check_case "DISPLAY=$display, where no server runs" "DISPLAY=$display"
else
    echo "no_display: FAIL: found no free display number to try" >&2
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ]
