#!/usr/bin/env bash
# Runs the smoke driver against a fresh bare X server (Xvfb, no window manager) and passes its
# exit status through. Usage: run_smoke.sh <smoke_driver> <balistrophe> [driver options...]
# SMOKE_SCREEN, if set, is the screen's size and depth (a scaled program needs room);
# SMOKE_WRAPPER, if set, reaches the driver unchanged.
set -u

if [ $# -lt 2 ]; then
    echo "usage: run_smoke.sh <smoke_driver> <balistrophe> [driver options...]" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
ON_XVFB_NAME=smoke XVFB_SCREEN=${SMOKE_SCREEN:-1280x1024x24} exec bash "$here/../../support/on_xvfb.sh" "$@"
