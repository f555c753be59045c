#!/usr/bin/env bash
# Runs the program under a headless Wayland compositor of its own (weston, mutter or kwin_wayland,
# on a 1280 x 800 output) and passes the check's exit status through.
# Usage: run_wayland.sh <weston|mutter|kwin_wayland> xwayland <desktop_driver> <balistrophe> [driver options...]
#        run_wayland.sh <weston|mutter|kwin_wayland> native <balistrophe>
# xwayland: the compositor's Xwayland is the X server of the desktop driver (see
#     tests/desktop/smoke/desktop_driver.cpp), and the program is started with both WAYLAND_DISPLAY
#     and DISPLAY set and no platform named, as from a Wayland session: it must come up on X.
# native: the program is started with -platform wayland and must show its window, titled
#     "Tir Balistrophe", with a 790 x 496 surface, and keep running; what it asks of the compositor is
#     read from the Wayland client library's log (WAYLAND_DEBUG). A client on Wayland cannot see
#     where its window is, nor be closed from outside, so it is ended with SIGTERM.
# The compositor, its Xwayland, a D-Bus session bus and the program run in a runtime folder of
# their own (XDG_RUNTIME_DIR), with a Wayland socket of their own and no settings of the user's;
# each X server the compositors start takes a display number that it finds free itself.
set -u

if [ $# -lt 3 ]; then
    echo "usage: run_wayland.sh <weston|mutter|kwin_wayland> <xwayland|native> [<desktop_driver>] <balistrophe> [options...]" >&2
    exit 2
fi
compositor=$1
mode=$2
shift 2

for tool in "$compositor" Xwayland dbus-daemon setsid; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "wayland: SKIP: $tool is not installed (see scripts/install-deps.sh)" >&2
        exit 77
    fi
done
work_dir=$(mktemp -d)
compositor_pid=
bus_pid=
program_pid=
finish() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    # The compositor's group holds its Xwayland, its helpers and the session command.
    [ -n "$compositor_pid" ] && kill -- "-$compositor_pid" 2>/dev/null && wait "$compositor_pid" 2>/dev/null
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
    rm -rf "$work_dir"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mkdir -p "$work_dir/runtime" "$work_dir/config" "$work_dir/data" "$work_dir/cache" "$work_dir/state"
chmod 700 "$work_dir/runtime"
export XDG_RUNTIME_DIR="$work_dir/runtime" XDG_CONFIG_HOME="$work_dir/config" XDG_DATA_HOME="$work_dir/data"
export XDG_CACHE_HOME="$work_dir/cache" XDG_STATE_HOME="$work_dir/state"
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET XAUTHORITY QT_QPA_PLATFORM SESSION_MANAGER XDG_SESSION_TYPE

if ! dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work_dir/bus.address" \
    4>"$work_dir/bus.pid" </dev/null; then
    echo "wayland: FAIL: could not start a D-Bus session bus" >&2
    exit 1
fi
bus_pid=$(cat "$work_dir/bus.pid")
DBUS_SESSION_BUS_ADDRESS=$(cat "$work_dir/bus.address")
export DBUS_SESSION_BUS_ADDRESS

socket=balistrophe-wayland
log=$work_dir/compositor.log
# mutter and kwin_wayland run a session command with the X display of their Xwayland (and its
# authority file) in its environment; it writes them down and lasts as long as the test (mutter
# ends with it) or the compositor, whichever ends first.
cat >"$work_dir/session.sh" <<'EOF'
printf '%s\n%s\n' "${DISPLAY:-}" "${XAUTHORITY:-}" >"$1.new" && mv "$1.new" "$1"
while [ -e "$1" ] && kill -0 "$PPID" 2>/dev/null; do
    sleep 0.2
done
EOF
session=(bash "$work_dir/session.sh" "$work_dir/x_display")
case "$compositor" in
weston)
    setsid weston --backend=headless-backend.so --socket="$socket" --width=1280 --height=800 \
        --xwayland --idle-time=0 >"$log" 2>&1 </dev/null &
    ;;
mutter)
    setsid mutter --headless --wayland --wayland-display="$socket" --virtual-monitor 1280x800 \
        --sm-disable -- "${session[@]}" >"$log" 2>&1 </dev/null &
    ;;
kwin_wayland)
    # The installed program carries a file capability (to raise its limits) that a system without
    # that capability refuses to execute; a copy carries none and runs the same.
    cp "$(command -v kwin_wayland)" "$work_dir/kwin_wayland"
    setsid "$work_dir/kwin_wayland" --virtual --width 1280 --height 800 --socket "$socket" --xwayland \
        --no-lockscreen --no-global-shortcuts "${session[*]}" >"$log" 2>&1 </dev/null &
    ;;
*)
    echo "wayland: unknown compositor $compositor" >&2
    exit 2
    ;;
esac
compositor_pid=$!

# Ready once its socket is there and, for X, once its Xwayland's display is known: weston names
# it in its log, the others in the session command's environment.
x_display=
for _ in $(seq 300); do
    if ! kill -0 "$compositor_pid" 2>/dev/null; then
        echo "wayland: FAIL: $compositor ended; it said:" >&2
        tail -n 20 "$log" >&2
        exit 1
    fi
    if [ -S "$XDG_RUNTIME_DIR/$socket" ]; then
        if [ "$compositor" = weston ]; then
            x_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$log" | head -n 1)
        elif [ -s "$work_dir/x_display" ]; then
            x_display=$(sed -n 1p "$work_dir/x_display")
            x_authority=$(sed -n 2p "$work_dir/x_display")
            [ -n "$x_authority" ] && export XAUTHORITY=$x_authority
        fi
        [ -n "$x_display" ] && break
    fi
    sleep 0.1
done
if [ -z "$x_display" ]; then
    echo "wayland: FAIL: $compositor did not come up with a Wayland socket and an Xwayland display; it said:" >&2
    tail -n 20 "$log" >&2
    exit 1
fi
export WAYLAND_DISPLAY=$socket DISPLAY=$x_display
echo "wayland: $compositor on $XDG_RUNTIME_DIR/$socket, its Xwayland on $x_display"

failed() {
    echo "wayland: FAIL: $1" >&2
    echo "wayland: $compositor said:" >&2
    tail -n 20 "$log" >&2
    exit 1
}

if [ "$mode" = xwayland ]; then
    "$@"
    status=$?
    [ "$status" -ne 0 ] && [ "$status" -ne 77 ] && failed "the desktop driver ended with status $status"
    exit "$status"
fi
[ "$mode" = native ] || { echo "wayland: unknown mode $mode" >&2; exit 2; }

program=$1
requests=$work_dir/requests.log
WAYLAND_DEBUG=client "$program" -platform wayland >"$work_dir/program.out" 2>"$requests" </dev/null &
program_pid=$!
# The window is shown once a buffer of its size is attached to a surface and committed.
shown() {
    grep -q 'xdg_toplevel@[0-9]*\.set_title("Tir Balistrophe")' "$requests" &&
        grep -q 'xdg_surface@[0-9]*\.set_window_geometry(0, 0, 790, 496)' "$requests" &&
        grep -q 'create_buffer(new id wl_buffer@[0-9]*, 0, 790, 496, ' "$requests" &&
        awk '/wl_surface@[0-9]*\.attach\(wl_buffer@/ { attached = 1 }
             attached && /wl_surface@[0-9]*\.commit\(\)/ { found = 1 }
             END { exit !found }' "$requests"
}
for _ in $(seq 200); do
    shown && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
if ! shown; then
    if grep -q 'Could not find the Qt platform plugin "wayland"' "$requests"; then
        echo "wayland: SKIP: Qt's Wayland platform is not installed (Debian package qt6-wayland)" >&2
        exit 77
    fi
    grep -v '^\[' "$requests" | tail -n 20 >&2
    failed "the program showed no 790 x 496 window titled \"Tir Balistrophe\" on Wayland"
fi
sleep 1
kill -0 "$program_pid" 2>/dev/null || failed "the program ended after showing its window: $(grep -v '^\[' "$requests" | tail -n 5)"
echo "wayland: the program shows its window on $compositor's Wayland: a 790 x 496 surface titled \"Tir Balistrophe\""
exit 0
