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

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../support/xserver.sh"
work_dir=$(mktemp -d)
at_exit 'rm -rf "$work_dir"'

xserver_start_or_exit desktop 90 189 1280x800x24 10 "$work_dir/xvfb.log" -terminate
display=$xserver_display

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
# The services the bus started (settings, accessibility) end with it.
at_exit "kill $bus_pid 2>/dev/null"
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
# The manager runs in a session of its own: its group holds it, its bus and its helpers.
at_exit "kill -- -$manager_pid 2>/dev/null; wait $manager_pid 2>/dev/null"

echo "desktop: Xvfb on display $display with $manager"
QT_QPA_PLATFORM=xcb "$driver" "$program" "$@"
status=$?
if [ "$status" -ne 0 ]; then
    echo "desktop: the window manager said:" >&2
    tail -n 20 "$work_dir/manager.log" >&2
fi
exit "$status"
