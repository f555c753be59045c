#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb, 1280x1024, no window manager), with Qt's xcb
# platform, and passes its exit status through. Usage: on_xvfb.sh COMMAND [ARGUMENTS...]
set -u

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "on_xvfb: SKIP: Xvfb is not installed (Debian package xvfb)" >&2
    exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xserver.sh"
work_dir=$(mktemp -d)
at_exit 'rm -rf "$work_dir"'
xserver_start_or_exit on_xvfb 290 389 1280x1024x24 10 "$work_dir/xvfb.log"
DISPLAY=$xserver_display QT_QPA_PLATFORM=xcb "$@"
exit $?
