#!/usr/bin/env bash
# Runs a command on a fresh bare X server of its own (Xvfb, no window manager), with Qt's xcb
# platform, and passes its exit status through. Usage: on_xvfb.sh COMMAND [ARGUMENTS...]
# XVFB_SCREEN, if set, is the screen's size and depth (1280x1024x24 unless it says otherwise);
# ON_XVFB_NAME, if set, names the caller in the script's own lines.
set -u

name=${ON_XVFB_NAME:-on_xvfb}
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "$name: SKIP: Xvfb is not installed (Debian package xvfb)" >&2
    exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xserver.sh"
work_dir=$(mktemp -d)
at_exit 'rm -rf "$work_dir"'
# -terminate ends the server when its last client goes, so it does not outlive a command that is
# killed outright.
xserver_start_or_exit "$name" "${XVFB_SCREEN:-1280x1024x24}" 10 "$work_dir/xvfb.log" -terminate
echo "$name: Xvfb on display $xserver_display"
DISPLAY=$xserver_display QT_QPA_PLATFORM=xcb "$@"
exit $?
