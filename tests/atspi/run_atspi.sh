#!/usr/bin/env bash
# Starts a bare X server (Xvfb) on a free display and a private D-Bus session, then lets
# check_atspi.py start Balistrophe and drive it through the accessibility bus alone, as a screen
# reader would. The accessibility bus itself (at-spi-bus-launcher, at-spi2-registryd) is started
# on demand by the session bus. Exits 77 when a tool the check needs is not installed.
# Usage: run_atspi.sh <balistrophe>
set -u

if [ $# -ne 1 ]; then
    echo "usage: run_atspi.sh <balistrophe>" >&2
    exit 2
fi
program=$1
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

source "$here/../xserver.sh"
work_dir=$(mktemp -d)
chmod 700 "$work_dir"
at_exit 'rm -rf "$work_dir"'

# The accessibility bus launcher and registry connect to the server and leave again while the
# program starts: -noreset keeps the server from resetting (and refusing the program) when they
# were its last clients, and there is no -terminate.
xserver_start_or_exit atspi 190 289 1280x1024x24 10 "$work_dir/xvfb.log" -noreset
display=$xserver_display
echo "atspi: Xvfb on display $display"

# The buses that the session bus starts on demand may outlive it for a moment: they write to a
# log of their own rather than to the test's output, which the test runner waits on.
mkdir -m 700 "$work_dir/runtime"
env -u NO_AT_BRIDGE -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
    DISPLAY="$display" XDG_RUNTIME_DIR="$work_dir/runtime" ATSPI_WORK_DIR="$work_dir" \
    dbus-run-session -- /usr/bin/python3 "$here/check_atspi.py" "$program" \
    >"$work_dir/session.log" 2>&1 </dev/null
status=$?
if [ $status -ne 0 ] && [ $status -ne 77 ] && [ -s "$work_dir/xvfb.log" ]; then
    echo "atspi: the X server said:" >&2
    tail -n 20 "$work_dir/xvfb.log" >&2
fi
grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' \
    -e 'SpiRegistry daemon is running' "$work_dir/session.log"
exit $status
