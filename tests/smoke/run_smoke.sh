#!/usr/bin/env bash
# Runs the smoke driver against a fresh bare X server (Xvfb, no window manager) and passes its
# exit status through. Usage: run_smoke.sh <smoke_driver> <balistrophe> [driver options...]
# SMOKE_WRAPPER, if set, reaches the driver unchanged.
set -u

if [ $# -lt 2 ]; then
    echo "usage: run_smoke.sh <smoke_driver> <balistrophe> [driver options...]" >&2
    exit 2
fi
driver=$1
program=$2
shift 2

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "smoke: SKIP: Xvfb is not installed (Debian package xvfb)" >&2
    exit 77
fi

work_dir=$(mktemp -d)
xvfb_pid=
stop_xvfb() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=
    fi
}
trap 'stop_xvfb; rm -rf "$work_dir"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Starts Xvfb on display $1; succeeds once the server accepts connections, which it announces
# by writing the display number to the -displayfd descriptor. -terminate ends the server when
# its last client goes, so it does not outlive a driver that is killed outright.
start_xvfb() {
    local ready="$work_dir/ready"
    : >"$ready"
    Xvfb ":$1" -screen 0 1280x1024x24 -nolisten tcp -terminate -displayfd 3 3>"$ready" \
        >"$work_dir/xvfb.log" 2>&1 </dev/null &
    xvfb_pid=$!
    local attempt
    for attempt in $(seq 100); do
        [ -s "$ready" ] && return 0
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    stop_xvfb
    return 1
}

display=
for number in $(seq 90 189); do
    if [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; then
        continue
    fi
    if start_xvfb "$number"; then
        display=":$number"
        break
    fi
done
if [ -z "$display" ]; then
    echo "smoke: FAIL: could not start Xvfb on any display from :90 to :189" >&2
    [ -s "$work_dir/xvfb.log" ] && tail -n 20 "$work_dir/xvfb.log" >&2
    exit 1
fi

echo "smoke: Xvfb on display $display"
DISPLAY=$display QT_QPA_PLATFORM=xcb "$driver" "$program" "$@"
exit $?
