#!/usr/bin/env bash
# Starts a bare X server (Xvfb) on a free display and a private D-Bus session, then lets a check
# (check_atspi.py unless another is named) start Balistrophe and drive it through the
# accessibility bus alone, as a screen reader would. The accessibility bus itself
# (at-spi-bus-launcher, at-spi2-registryd) is started on demand by the session bus. With
# --window-manager openbox or xfwm4, that manager manages the server's windows meanwhile. Exits 77
# when a tool the check needs is not installed.
# Usage: run_atspi.sh [--window-manager openbox|xfwm4] <balistrophe> [check script in this folder]
set -u

manager=
if [ "${1-}" = "--window-manager" ] && [ $# -ge 2 ]; then
    manager=$2
    shift 2
fi
if [ $# -lt 1 ] || [ $# -gt 2 ] || { [ -n "$manager" ] && [ "$manager" != openbox ] && [ "$manager" != xfwm4 ]; }; then
    echo "usage: run_atspi.sh [--window-manager openbox|xfwm4] <balistrophe> [check script]" >&2
    exit 2
fi
program=$1
check_script=${2:-check_atspi.py}
here=$(cd "$(dirname "$0")" && pwd)

skip() {
    echo "atspi: SKIP: $1" >&2
    exit 77
}
command -v Xvfb >/dev/null 2>&1 || skip "Xvfb is not installed (Debian package xvfb)"
command -v dbus-run-session >/dev/null 2>&1 || skip "dbus-run-session is not installed (Debian package dbus-bin)"
[ -x /usr/bin/python3 ] || skip "/usr/bin/python3 is not installed (Debian package python3)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "pyatspi is not installed (Debian package python3-pyatspi)"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "the accessibility bus is not installed (Debian package at-spi2-core)"
/usr/bin/python3 -c 'import ctypes; ctypes.CDLL("libXtst.so.6"); ctypes.CDLL("libX11.so.6")' 2>/dev/null ||
    skip "the XTest library is not installed (Debian package libxtst6)"
if [ -n "$manager" ]; then
    command -v "$manager" >/dev/null 2>&1 || skip "$manager is not installed (Debian package $manager)"
    command -v setsid >/dev/null 2>&1 || skip "setsid is not installed (Debian package util-linux)"
fi

source "$here/../../support/xserver.sh"
work_dir=$(mktemp -d)
chmod 700 "$work_dir"
at_exit 'rm -rf "$work_dir"'

# The accessibility bus launcher and registry connect to the server and leave again while the
# program starts: -noreset keeps the server from resetting (and refusing the program) when they
# were its last clients, and there is no -terminate.
xserver_start_or_exit atspi 1280x1024x24 10 "$work_dir/xvfb.log" -noreset
display=$xserver_display
echo "atspi: Xvfb on display $display"
if [ -n "$manager" ]; then
    mkdir -m 700 "$work_dir/config" "$work_dir/manager-runtime"
    # No settings of the user's; its own session, so that its group holds it and its helpers.
    if [ "$manager" = openbox ]; then
        DISPLAY=$display XDG_CONFIG_HOME="$work_dir/config" setsid openbox --sm-disable \
            >"$work_dir/manager.log" 2>&1 </dev/null &
    else
        # xfwm4 reads its settings from xfconfd, which a session bus starts: a bus of its own.
        # Being a GTK program it would also start an accessibility bus on that session bus, whose
        # launcher writes its address on the root window (AT_SPI_BUS) as the check's launcher
        # does: the program and the check would then each take the address written last and
        # might not meet on one bus. The manager is no part of the check: it stays off the bus.
        env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS NO_AT_BRIDGE=1 GTK_A11Y=none \
            DISPLAY=$display XDG_CONFIG_HOME="$work_dir/config" XDG_RUNTIME_DIR="$work_dir/manager-runtime" \
            setsid dbus-run-session -- xfwm4 --compositor=off --sm-client-disable \
            >"$work_dir/manager.log" 2>&1 </dev/null &
    fi
    manager_pid=$!
    at_exit "kill -- -$manager_pid 2>/dev/null; wait $manager_pid 2>/dev/null"
    echo "atspi: $manager manages the windows"
fi

# The buses that the session bus starts on demand may outlive it for a moment: they write to a
# log of their own rather than to the test's output, which the test runner waits on.
mkdir -m 700 "$work_dir/runtime"
env -u NO_AT_BRIDGE -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
    DISPLAY="$display" XDG_RUNTIME_DIR="$work_dir/runtime" ATSPI_WORK_DIR="$work_dir" ATSPI_MANAGER="$manager" \
    dbus-run-session -- /usr/bin/python3 "$here/$check_script" "$program" \
    >"$work_dir/session.log" 2>&1 </dev/null
status=$?
if [ $status -ne 0 ] && [ $status -ne 77 ] && [ -s "$work_dir/xvfb.log" ]; then
    echo "atspi: the X server said:" >&2
    tail -n 20 "$work_dir/xvfb.log" >&2
fi
grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' \
    -e 'SpiRegistry daemon is running' "$work_dir/session.log"
exit $status
