#!/usr/bin/env bash
# Starts Balistrophe where its window cannot be shown and checks that it ends cleanly: exit status
# 1, not a crash or an abort, exactly one line on stderr that names what was asked for and what
# failed, and nothing on stdout. Also checks that a platform that needs no display, asked for
# with -platform, does start.
#
# Usage: no_display.sh [--xserver] <balistrophe>
# Without --xserver, the cases that need no X server: no display at all, DISPLAY set but empty,
# a display name whose server does not exist (from DISPLAY and from -display), a platform that does not exist,
# Wayland without a compositor, a platform that shows only Vulkan surfaces, a framebuffer that
# cannot be opened, and -platform offscreen.
# With --xserver, the cases next to a working X server, which the script starts itself (Xvfb on
# a free display): a platform that does not exist, Wayland without a compositor (from
# QT_QPA_PLATFORM and from -platform), a platform that shows only Vulkan surfaces, -display
# naming a dead server, an 8-bit screen, scales and text resolutions the window cannot be shown
# at (zero, negative, not a number, infinite, absurdly small or large), an X server that ends
# while the window is shown, and one killed at moments of the start, from before the program has
# reached it to after its window is up.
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
source "$here/../support/xserver.sh"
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
    if ! xserver_start "$screen" 30 "$log"; then
        echo "no_display: FAIL: could not start Xvfb with screen $screen" >&2
        [ -s "$log" ] && tail -n 20 "$log" >&2
        return 1
    fi
    started_display=$xserver_display
}

failures=0

# Runs the program with the given environment changes and arguments, in a clean environment for
# everything Qt reads to choose its platform (xserver.sh has cleared the desktop session's
# settings, such as a desktop theme, which opens a display of its own).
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

# judge_refusal STATUS STILL_RUNNING: adds to the caller's problems what is wrong with a run that
# had to end with exit status 1, nothing on stdout and one line on stderr; STILL_RUNNING is the
# problem to tell when the run was stopped by its time limit. Fails when there is no single line
# whose text the caller can go on to check.
judge_refusal() {
    local status=$1 still_running=$2 out="$work_dir/stdout" err="$work_dir/stderr"
    if [ "$status" -eq 124 ]; then
        problems+=("$still_running")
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
        return 1
    fi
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
    local status=$? err="$work_dir/stderr"
    local problems=()
    if judge_refusal "$status" "it was still running after 120 s"; then
        if ! grep -q '^balistrophe: ' "$err"; then
            problems+=("its line does not start with \"balistrophe: \"")
        else
            local pattern
            for pattern in "${patterns[@]}"; do
                grep -qiE -- "$pattern" "$err" || problems+=("its line does not match /$pattern/")
            done
        fi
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

# check_outlives_server NAME SCREEN: starts the program on an X server of its own, waits until its
# window is there, ends the server and checks that the program then ends with one line.
check_outlives_server() {
    local name=$1 screen=$2
    start_xvfb "$screen" || return 1
    local display=$started_display server=$xserver_pid
    run_program DISPLAY="$display" timeout 240 "$program" >"$work_dir/stdout" 2>"$work_dir/stderr" &
    local pid=$! attempt shown=false
    for attempt in $(seq 1200); do
        if DISPLAY=$display xwininfo -root -tree 2>/dev/null | grep -q '"Tir Balistrophe"'; then
            shown=true
            break
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$server" 2>/dev/null
    wait "$pid"
    local status=$? err="$work_dir/stderr"
    local problems=()
    local line="balistrophe: lost the connection to the display $display (did its X server end?)"
    if ! $shown; then
        problems+=("its window never appeared on $display")
    elif judge_refusal "$status" "it was still running 240 s after it started" && ! grep -qx -- "$line" "$err"; then
        problems+=("its line is not \"$line\"")
    fi
    report "$name" "$status" "$err" "${problems[@]}"
}

# check_killed_during_start DELAY...: for each delay (seconds), starts the program on an X server
# of its own and kills the server that long after; the program must end with exit status 1 and
# one line that names the display, whatever it was doing at that moment.
check_killed_during_start() {
    local delay
    for delay in "$@"; do
        start_xvfb 1280x800x24 || return 1
        local display=$started_display server=$xserver_pid
        run_program DISPLAY="$display" timeout 60 "$program" >"$work_dir/stdout" 2>"$work_dir/stderr" &
        local pid=$!
        sleep "$delay"
        kill -KILL "$server" 2>/dev/null
        wait "$pid"
        local status=$? err="$work_dir/stderr"
        wait "$server" 2>/dev/null
        # Killed, the server leaves its lock and socket behind, which would keep its number taken;
        # they go unless another server has taken the number since.
        local number=${display#:}
        [ "$(tr -d ' ' <"/tmp/.X$number-lock" 2>/dev/null)" = "$server" ] && rm -f "/tmp/.X$number-lock"
        grep -q " /tmp/.X11-unix/X$number\$" /proc/net/unix || rm -f "/tmp/.X11-unix/X$number"
        local problems=()
        if judge_refusal "$status" "it was still running 60 s after its X server was killed"; then
            grep -qE "^balistrophe: .*$display([^0-9]|\$)" "$err" ||
                problems+=("its line does not start with \"balistrophe: \" and name $display")
        fi
        report "the X server killed ${delay} s after the start" "$status" "$err" "${problems[@]}"
    done
}

# A display on which no server runs, kept so while the script runs.
if ! xserver_hold_dead_display "$work_dir"; then
    echo "no_display: FAIL: found no display to try that has no server" >&2
    exit 1
fi
dead=$xserver_dead_display
no_compositor="no Wayland compositor at $runtime_dir/wayland-0"

if ! $xserver; then
    check_refused "DISPLAY and WAYLAND_DISPLAY unset" 'display' 'DISPLAY is not set' -- --
    check_refused "DISPLAY set but empty" \
        '^balistrophe: no display found: DISPLAY is empty \(start Balistrophe from a graphical session\)$' \
        -- DISPLAY= --
    check_refused "DISPLAY=$dead, where no server runs" "cannot open the display $dead" -- "DISPLAY=$dead" --
    check_refused "-display $dead, where no server runs" "cannot open the display $dead given by -display" \
        -- -- -display "$dead"
    check_refused "QT_QPA_PLATFORM=nonsense" '"nonsense" \(from QT_QPA_PLATFORM\)' 'no such platform plugin' \
        -- QT_QPA_PLATFORM=nonsense --
    check_refused "-platform wayland without a compositor" '"wayland" \(from -platform\)' "$no_compositor" \
        -- -- -platform wayland
    check_refused "QT_QPA_PLATFORM=wayland without a compositor" '"wayland" \(from QT_QPA_PLATFORM\)' \
        "$no_compositor" -- QT_QPA_PLATFORM=wayland --
    check_refused "-platform vkkhrdisplay" \
        '^balistrophe: cannot start the Qt platform "vkkhrdisplay" \(from -platform\): it shows only Vulkan surfaces, and Balistrophe.s window is not one$' \
        -- -- -platform vkkhrdisplay
    check_refused "QT_QPA_PLATFORM=vkkhrdisplay;offscreen" \
        '"vkkhrdisplay;offscreen" \(from QT_QPA_PLATFORM\): "vkkhrdisplay": it shows only Vulkan surfaces' \
        -- "QT_QPA_PLATFORM=vkkhrdisplay;offscreen" --
    check_refused "-platform linuxfb with no framebuffer" \
        "^balistrophe: cannot start the Qt platform \"linuxfb:fb=$work_dir/fb9\" \\(from -platform\\): cannot open the framebuffer $work_dir/fb9 \\(No such file or directory\\)\$" \
        -- -- -platform "linuxfb:fb=$work_dir/fb9"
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
check_refused "-platform vkkhrdisplay next to $display" '"vkkhrdisplay" \(from -platform\)' \
    'it shows only Vulkan surfaces' -- "DISPLAY=$display" -- -platform vkkhrdisplay
check_starts "-display $display with DISPLAY unset" -- -- -display "$display"
if command -v xwininfo >/dev/null 2>&1; then
    check_outlives_server "the X server ended while the window is shown" 1280x800x24
else
    failures=$((failures + 1))
    echo "no_display: FAIL: xwininfo is not installed (Debian package x11-utils)" >&2
fi

# Scales and text resolutions from the environment: each is refused in one line, naming what was
# set, before anything of the window is made.
start_xvfb 1280x1024x24 || exit 1
scaled=$started_display
scale_rows=(
    "QT_SCALE_FACTOR=0|its scale 0"
    "QT_SCALE_FACTOR=-1|its scale -1"
    "QT_SCALE_FACTOR=nan|its scale nan"
    "QT_SCALE_FACTOR=inf|its scale inf"
    "QT_SCALE_FACTOR=1e6|its scale 1e+06"
    "QT_SCALE_FACTOR=100|its scale 100"
    "QT_SCALE_FACTOR=8.5|its scale 8.5"
    "QT_SCALE_FACTOR=0.1|its scale 0.1"
    "QT_SCREEN_SCALE_FACTORS=screen=9|its scale 9"
    "QT_FONT_DPI=1000|its scale 10.4167"
    "QT_FONT_DPI=1|its text resolution 1 dpi"
)
# literal TEXT: TEXT as an extended regular expression that matches only itself.
literal() {
    sed 's/[][\.*^$+?(){}|/]/\\&/g' <<<"$1"
}
for row in "${scale_rows[@]}"; do
    setting=${row%%|*}
    said=${row#*|}
    range="0.25 to 8"
    [[ $said == *dpi ]] && range="24 to 768"
    line="balistrophe: cannot use the display $scaled: $said is not one Balistrophe can show (it needs $range; $setting)"
    check_refused "$setting on $scaled" "^$(literal "$line")\$" -- "DISPLAY=$scaled" "$setting" --
done
check_starts "QT_SCALE_FACTOR=8 on $scaled" -- "DISPLAY=$scaled" QT_SCALE_FACTOR=8 --
check_starts "QT_SCALE_FACTOR=0.25 on $scaled" -- "DISPLAY=$scaled" QT_SCALE_FACTOR=0.25 --

check_killed_during_start 0 0.002 0.005 0.01 0.02 0.03 0.045 0.07 0.1 0.15 0.25 0.5 1

start_xvfb 1280x800x8 || exit 1
eight_bits=$started_display
check_refused "an 8-bit screen on $eight_bits" "the screen of the display $eight_bits has 8 bits" \
    'at least 15' -- "DISPLAY=$eight_bits" --
start_xvfb 1280x800x16 || exit 1
check_starts "a 16-bit screen on $started_display" -- "DISPLAY=$started_display" --

[ "$failures" -eq 0 ]
