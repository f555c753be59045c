#!/usr/bin/env bash
# Starts, replaces or kills the window manager of a desktop test.
# Usage: manager.sh <work_dir> <openbox|xfwm4|mutter|kwin_x11> <start|replace|kill|stop>
# Each manager runs in a session of its own, whose group holds it, its bus and its helpers; the
# groups are listed in <work_dir>/manager.pids, so that `kill` and `stop` reach every manager
# started so far. `kill` ends them with SIGKILL, as a crash would, and returns once they are gone;
# `stop` (at the end of a test) ends them with SIGTERM.
set -u
work_dir=$1
manager=$2
action=$3
pids=$work_dir/manager.pids
log=$work_dir/manager.log

start() {
    case "$manager" in
    openbox) setsid openbox --sm-disable "$@" >>"$log" 2>&1 </dev/null & ;;
    xfwm4) setsid xfwm4 --compositor=off --sm-client-disable "$@" >>"$log" 2>&1 </dev/null & ;;
    mutter) setsid mutter --x11 --sm-disable "$@" >>"$log" 2>&1 </dev/null & ;;
    kwin_x11) setsid kwin_x11 "$@" >>"$log" 2>&1 </dev/null & ;;
    *)
        echo "desktop: unknown window manager $manager" >&2
        exit 2
        ;;
    esac
    echo $! >>"$pids"
}

end_all() {
    [ -f "$pids" ] || return 0
    local pid
    for pid in $(cat "$pids"); do
        kill "-$1" -- "-$pid" 2>/dev/null
    done
    for pid in $(cat "$pids"); do
        for _ in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
    done
    : >"$pids"
}

case "$action" in
start) start ;;
replace) start --replace ;;
kill) end_all KILL ;;
stop) end_all TERM ;;
*)
    echo "usage: manager.sh <work_dir> <openbox|xfwm4|mutter|kwin_x11> <start|replace|kill|stop>" >&2
    exit 2
    ;;
esac
