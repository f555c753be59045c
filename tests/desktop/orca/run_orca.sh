#!/usr/bin/env bash
# Starts a bare X server (Xvfb) on a free display and a private D-Bus session, then lets
# play_with_orca.py start a window manager, the screen reader Orca with its speech going nowhere
# and Balistrophe under a French locale, play one whole game with keys alone and check what Orca
# says at each step. Exits 77 when a tool the test needs is not installed.
# Usage: run_orca.sh <balistrophe>
set -u

if [ $# -ne 1 ]; then
    echo "usage: run_orca.sh <balistrophe>" >&2
    exit 2
fi
program=$1
here=$(cd "$(dirname "$0")" && pwd)

skip() {
    echo "orca: SKIP: $1" >&2
    exit 77
}
command -v Xvfb >/dev/null 2>&1 || skip "Xvfb is not installed (Debian package xvfb)"
command -v dbus-run-session >/dev/null 2>&1 || skip "dbus-run-session is not installed (Debian package dbus-bin)"
command -v openbox >/dev/null 2>&1 || skip "openbox is not installed (Debian package openbox)"
[ -x /usr/bin/orca ] || skip "Orca is not installed (Debian package orca)"
[ -x /usr/bin/speech-dispatcher ] || skip "speech-dispatcher is not installed (Debian package speech-dispatcher)"
[ -x /usr/lib/speech-dispatcher-modules/sd_dummy ] ||
    skip "speech-dispatcher's dummy module is not installed (Debian package speech-dispatcher)"
[ -x /usr/bin/python3 ] || skip "/usr/bin/python3 is not installed (Debian package python3)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "pyatspi is not installed (Debian package python3-pyatspi)"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "the accessibility bus is not installed (Debian package at-spi2-core)"
/usr/bin/python3 -c 'import ctypes; ctypes.CDLL("libXtst.so.6"); ctypes.CDLL("libX11.so.6")' 2>/dev/null ||
    skip "the XTest library is not installed (Debian package libxtst6)"
[ -f /usr/share/i18n/locales/fr_FR ] && command -v localedef >/dev/null 2>&1 ||
    skip "the French locale's sources are not installed (Debian package locales)"

source "$here/../../support/xserver.sh"
work_dir=$(mktemp -d)
chmod 700 "$work_dir"
at_exit 'rm -rf "$work_dir"'

# The French locale is built for this test alone, so that the machine needs none generated.
mkdir "$work_dir/locale"
localedef -i fr_FR -f UTF-8 "$work_dir/locale/fr_FR.UTF-8" >"$work_dir/localedef.log" 2>&1 ||
    { cat "$work_dir/localedef.log" >&2; echo "orca: FAIL: cannot build the French locale" >&2; exit 1; }

xserver_start_or_exit orca 1280x1024x24 10 "$work_dir/xvfb.log" -noreset
display=$xserver_display
echo "orca: Xvfb on display $display"

mkdir -m 700 "$work_dir/runtime" "$work_dir/home"
env -u NO_AT_BRIDGE -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS -u SPEECHD_ADDRESS \
    -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME \
    DISPLAY="$display" XDG_RUNTIME_DIR="$work_dir/runtime" HOME="$work_dir/home" \
    LOCPATH="$work_dir/locale" ORCA_WORK_DIR="$work_dir" \
    dbus-run-session -- /usr/bin/python3 "$here/play_with_orca.py" "$program" \
    >"$work_dir/session.log" 2>&1 </dev/null
status=$?
if [ $status -ne 0 ] && [ $status -ne 77 ]; then
    if [ -s "$work_dir/xvfb.log" ]; then
        echo "orca: the X server said:" >&2
        tail -n 20 "$work_dir/xvfb.log" >&2
    fi
    if [ -s "$work_dir/orca.out" ]; then
        echo "orca: Orca's own output ended with:" >&2
        tail -n 30 "$work_dir/orca.out" >&2
    fi
fi
grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' \
    -e 'SpiRegistry daemon is running' "$work_dir/session.log"
exit $status
