#!/usr/bin/env bash
# Starts Balistrophe where its window cannot be shown and checks that it ends cleanly: exit status
# 1, not a crash or an abort, exactly one line on stderr that names what was asked for and what
# failed, and nothing on stdout. Also checks that a platform that needs no display, asked for
# with -platform, does start.
#
# Usage: no_display.sh [--xserver] <balistrophe>
# Without --xserver, the cases that need no X server: no display at all, a display name whose
# server does not exist (from DISPLAY and from -display), a platform that does not exist,
# Wayland without a compositor, and -platform offscreen.
# With --xserver, the cases next to a working X server, which the script starts itself (Xvfb on
# a free display): a platform that does not exist, Wayland without a compositor (from
# QT_QPA_PLATFORM and from -platform), -display naming a dead server, and an 8-bit screen.
set -u

xserver=false
if [ "${1-}" = "--xserver" ]; then
    xserver=true
    shift
fi
if [ $# -ne 1 ]; then
    echo "usage: no_display.sh [--xserver] <balistrophe>" >&2
    exit 2
fi
program=$1

here=$(cd "$(dirname "$0")" && pwd)
source "$here/xserver.sh"
work_dir=$(mktemp -d)
# An empty runtime directory: no Wayland compositor can be found in it.
runtime_dir="$work_dir/runtime"
mkdir -m 700 "$runtime_dir"
at_exit 'rm -rf "$work_dir"'

# Each server below is reached by at most one run of the program, and keeps its default of
# resetting when its last client leaves: the program's own display check must not set off such a
# reset just before Qt connects.
#
# Starts a bare Xvfb with the given screen (e.g. 1280x800x24) on a free display and sets
# started_display to its name once the server accepts connections.
start_xvfb() {
    local screen=$1 log="$work_dir/xvfb-$1.log"
    if ! xserver_start 390 489 "$screen" 30 "$log"; then
        echo "no_display: FAIL: could not start Xvfb with screen $screen on any display from :390 to :489" >&2
        [ -s "$log" ] && tail -n 20 "$log" >&2
        return 1
    fi
    started_display=$xserver_display
}

failures=0

# Runs the program with the given environment changes and arguments, in a clean environment for
# everything Qt reads to choose its platform.
run_program() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
        XDG_RUNTIME_DIR="$runtime_dir" "$@" </dev/null
}

# run_split SECONDS ENV... -- ARGS...: runs the program for at most SECONDS with the environment
# changes before "--" and the arguments after it, its output in $work_dir/stdout and stderr.
run_split() {
    local seconds=$1
    shift
    local environment=()
    while [ "$1" != "--" ]; do
        environment+=("$1")
        shift
    done
    shift
    run_program "${environment[@]}" timeout "$seconds" "$program" "$@" >"$work_dir/stdout" 2>"$work_dir/stderr"
}

report() {
    local name=$1 status=$2 err=$3
    shift 3
    if [ $# -eq 0 ]; then
        echo "no_display: $name: exit status $status, stderr: $(head -c 400 "$err")"
        return
    fi
    failures=$((failures + 1))
    echo "no_display: FAIL: $name:" >&2
    local problem
    for problem in "$@"; do
        echo "    $problem" >&2
    done
    echo "    stderr was:" >&2
    sed 's/^/        /' "$err" | head -n 20 >&2
}

# check_refused NAME PATTERNS -- ENV... -- ARGS...
# PATTERNS: extended regular expressions (case-insensitive) that the line must all match.
check_refused() {
    local name=$1
    shift
    local patterns=()
    while [ "$1" != "--" ]; do
        patterns+=("$1")
        shift
    done
    shift
    run_split 120 "$@"
    local status=$? out="$work_dir/stdout" err="$work_dir/stderr"
    local problems=()
    if [ "$status" -eq 124 ]; then
        problems+=("it was still running after 120 s")
    elif [ "$status" -ge 128 ]; then
        problems+=("it ended with status $status (signal $((status - 128)))")
    elif [ "$status" -ne 1 ]; then
        problems+=("it exited with status $status instead of 1")
    fi
    if [ -s "$out" ]; then
        problems+=("it wrote to stdout: $(head -c 200 "$out")")
    fi
    local lines
    lines=$(grep -c '' "$err")  # a last line without its newline counts too
    if [ "$lines" -ne 1 ]; then
        problems+=("it wrote $lines lines to stderr instead of one")
    elif ! grep -q '^balistrophe: ' "$err"; then
        problems+=("its line does not start with \"balistrophe: \"")
    else
        local pattern
        for pattern in "${patterns[@]}"; do
            grep -qiE -- "$pattern" "$err" || problems+=("its line does not match /$pattern/")
        done
    fi
    report "$name" "$status" "$err" "${problems[@]}"
}

# check_starts NAME -- ENV... -- ARGS...: the program gets past its checks and keeps running
# until it is stopped.
check_starts() {
    local name=$1
    shift 2
    run_split 10 "$@"
    local status=$? out="$work_dir/stdout" err="$work_dir/stderr"
    local problems=()
    if [ "$status" -ne 124 ]; then
        problems+=("it ended by itself with status $status instead of running until stopped")
    fi
    if [ -s "$out" ]; then
        problems+=("it wrote to stdout: $(head -c 200 "$out")")
    fi
    if grep -q '^balistrophe: ' "$err"; then
        problems+=("it refused to start")
    fi
    report "$name" "$status" "$err" "${problems[@]}"
}

if ! dead=$(xserver_free 987 1087); then
    echo "no_display: FAIL: found no free display number to try" >&2
    exit 1
fi
no_compositor="no Wayland compositor at $runtime_dir/wayland-0"

if ! $xserver; then
    check_refused "DISPLAY and WAYLAND_DISPLAY unset" 'display' 'DISPLAY is not set' -- --
    check_refused "DISPLAY=$dead, where no server runs" "cannot open the display $dead" -- "DISPLAY=$dead" --
    check_refused "-display $dead, where no server runs" "cannot open the display $dead given by -display" \
        -- -- -display "$dead"
    check_refused "QT_QPA_PLATFORM=nonsense" '"nonsense" \(from QT_QPA_PLATFORM\)' 'no such platform plugin' \
        -- QT_QPA_PLATFORM=nonsense --
    check_refused "-platform wayland without a compositor" '"wayland" \(from -platform\)' "$no_compositor" \
        -- -- -platform wayland
    check_refused "QT_QPA_PLATFORM=wayland without a compositor" '"wayland" \(from QT_QPA_PLATFORM\)' \
        "$no_compositor" -- QT_QPA_PLATFORM=wayland --
    check_starts "-platform offscreen without DISPLAY" -- -- -platform offscreen
    check_starts "--platform offscreen without DISPLAY" -- -- --platform offscreen
    [ "$failures" -eq 0 ]
    exit
fi

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "no_display: SKIP: Xvfb is not installed (Debian package xvfb)" >&2
    exit 77
fi
start_xvfb 1280x800x24 || exit 1
display=$started_display
check_refused "QT_QPA_PLATFORM=nonsense next to $display" '"nonsense" \(from QT_QPA_PLATFORM\)' \
    'no such platform plugin' -- "DISPLAY=$display" QT_QPA_PLATFORM=nonsense --
check_refused "QT_QPA_PLATFORM=wayland without a compositor next to $display" \
    '"wayland" \(from QT_QPA_PLATFORM\)' "$no_compositor" -- "DISPLAY=$display" QT_QPA_PLATFORM=wayland --
check_refused "-platform wayland without a compositor next to $display" '"wayland" \(from -platform\)' \
    "$no_compositor" -- "DISPLAY=$display" -- -platform wayland
check_refused "-display $dead, where no server runs, next to $display" \
    "cannot open the display $dead given by -display" -- "DISPLAY=$display" -- -display "$dead"
check_starts "-display $display with DISPLAY unset" -- -- -display "$display"

start_xvfb 1280x800x8 || exit 1
eight_bits=$started_display
check_refused "an 8-bit screen on $eight_bits" "the screen of the display $eight_bits has 8 bits" \
    'at least 15' -- "DISPLAY=$eight_bits" --
start_xvfb 1280x800x16 || exit 1
check_starts "a 16-bit screen on $started_display" -- "DISPLAY=$started_display" --

[ "$failures" -eq 0 ]
