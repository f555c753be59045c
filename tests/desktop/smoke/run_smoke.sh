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

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../support/xserver.sh"
work_dir=$(mktemp -d)
at_exit 'rm -rf "$work_dir"'

# -terminate ends the server when its last client goes, so it does not outlive a driver that is
# killed outright.
# SMOKE_SCREEN, if set, is the screen's size and depth (a scaled program needs room).
xserver_start_or_exit smoke 90 189 "${SMOKE_SCREEN:-1280x1024x24}" 10 "$work_dir/xvfb.log" -terminate
display=$xserver_display

echo "smoke: Xvfb on display $display"
DISPLAY=$display QT_QPA_PLATFORM=xcb "$driver" "$program" "$@"
exit $?
