#!/usr/bin/env bash
# Runs the desktop driver against a fresh X server (Xvfb, 1280 x 800 unless DESKTOP_SCREEN says
# otherwise, e.g. 640x480x24) with a real window manager, or none, and passes its exit status
# through.
# Usage: run_desktop.sh <openbox|xfwm4|mutter|kwin_x11|none> <desktop_driver> <balistrophe> [driver options...]
# The manager and the program run with no settings of the user's (an empty configuration folder)
# and on a D-Bus session bus of their own, which xfwm4's settings daemon needs. The driver gets
# DESKTOP_MANAGER, a command that starts, replaces or kills the manager (see manager.sh).
set -u

if [ $# -lt 3 ]; then
    echo "usage: run_desktop.sh <openbox|xfwm4|mutter|kwin_x11|none> <desktop_driver> <balistrophe> [driver options...]" >&2
    exit 2
fi
manager=$1
driver=$2
program=$3
shift 3

tools=(Xvfb setsid)
[ "$manager" != none ] && tools+=("$manager")
for tool in "${tools[@]}"; do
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

xserver_start_or_exit desktop "${DESKTOP_SCREEN:-1280x800x24}" 10 "$work_dir/xvfb.log" -terminate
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
touch "$work_dir/manager.log"
export DESKTOP_MANAGER="bash $here/manager.sh $work_dir $manager"
if [ "$manager" != none ]; then
    $DESKTOP_MANAGER start || exit 2
    at_exit "$DESKTOP_MANAGER stop"
fi

echo "desktop: Xvfb on display $display (${DESKTOP_SCREEN:-1280x800x24}) with $manager"
QT_QPA_PLATFORM=xcb "$driver" "$program" "$@"
status=$?
if [ "$status" -ne 0 ]; then
    echo "desktop: the window manager said:" >&2
    tail -n 20 "$work_dir/manager.log" >&2
fi
exit "$status"
