#!/usr/bin/env bash
# Runs the desktop driver against a fresh X server (Xvfb, 1280 x 800) with a real window manager
# and passes its exit status through.
# Usage: run_desktop.sh <openbox|xfwm4> <desktop_driver> <balistrophe> [driver options...]
# The manager and the program run with no settings of the user's (an empty configuration folder)
# and on a D-Bus session bus of their own, which xfwm4's settings daemon needs.
set -u

if [ $# -lt 3 ]; then
    echo "usage: run_desktop.sh <openbox|xfwm4> <desktop_driver> <balistrophe> [driver options...]" >&2
    exit 2
fi
manager=$1
driver=$2
program=$3
shift 3

for tool in Xvfb setsid "$manager"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "desktop: SKIP: $tool is not installed (see scripts/install-deps.sh)" >&2
        exit 77
    fi
done
if ! command -v dbus-daemon >/dev/null 2>&1; then
    echo "desktop: SKIP: dbus-daemon is not installed (Debian package dbus)" >&2
    exit 77
fi

work_dir=$(mktemp -d)
xvfb_pid=
manager_pid=
bus_pid=
stop() {
    # The manager runs in a session of its own: its group holds it, its bus and its helpers.
    if [ -n "$manager_pid" ]; then
        kill -- "-$manager_pid" 2>/dev/null
        wait "$manager_pid" 2>/dev/null
        manager_pid=
    fi
    # The services the bus started (settings, accessibility) end with it.
    if [ -n "$bus_pid" ]; then
        kill "$bus_pid" 2>/dev/null
        bus_pid=
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=
    fi
}
trap 'stop; rm -rf "$work_dir"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Starts Xvfb on display $1; succeeds once the server accepts connections, which it announces
# by writing the display number to the -displayfd descriptor.
start_xvfb() {
    local ready="$work_dir/ready"
    : >"$ready"
    Xvfb ":$1" -screen 0 1280x800x24 -nolisten tcp -terminate -displayfd 3 3>"$ready" \
        >"$work_dir/xvfb.log" 2>&1 </dev/null &
    xvfb_pid=$!
    local attempt
    for attempt in $(seq 100); do
        [ -s "$ready" ] && return 0
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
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
    echo "desktop: FAIL: could not start Xvfb on any display from :90 to :189" >&2
    [ -s "$work_dir/xvfb.log" ] && tail -n 20 "$work_dir/xvfb.log" >&2
    exit 1
fi

mkdir -p "$work_dir/config" "$work_dir/runtime"
chmod 700 "$work_dir/runtime"
export DISPLAY=$display XDG_CONFIG_HOME="$work_dir/config" XDG_RUNTIME_DIR="$work_dir/runtime"
unset SESSION_MANAGER
if ! dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work_dir/bus.address" \
    4>"$work_dir/bus.pid" </dev/null; then
    echo "desktop: FAIL: could not start a D-Bus session bus" >&2
    exit 1
fi
bus_pid=$(cat "$work_dir/bus.pid")
DBUS_SESSION_BUS_ADDRESS=$(cat "$work_dir/bus.address")
export DBUS_SESSION_BUS_ADDRESS
case "$manager" in
openbox) setsid openbox --sm-disable >"$work_dir/manager.log" 2>&1 </dev/null & ;;
xfwm4) setsid xfwm4 --compositor=off --sm-client-disable >"$work_dir/manager.log" 2>&1 </dev/null & ;;
*)
    echo "desktop: unknown window manager $manager" >&2
    exit 2
    ;;
esac
manager_pid=$!

echo "desktop: Xvfb on display $display with $manager"
QT_QPA_PLATFORM=xcb "$driver" "$program" "$@"
status=$?
if [ "$status" -ne 0 ]; then
    echo "desktop: the window manager said:" >&2
    tail -n 20 "$work_dir/manager.log" >&2
fi
exit "$status"
