# Private X servers for the test scripts: starts Xvfb on a display number that the server itself
# finds free, waits until it accepts connections and stops it again when the script exits. Other
# tests and other people run X servers on this machine at the same time; no number is fixed here.
#
# Usage (bash):
#   source "$here/xserver.sh"            # sets the EXIT, INT (130) and TERM (143) traps
#   work_dir=$(mktemp -d)
#   at_exit 'rm -rf "$work_dir"'         # commands run at exit, the last registered first
#   xserver_start 1280x1024x24 10 "$work_dir/xvfb.log" -terminate || ...
#   (or xserver_start_or_exit smoke 1280x1024x24 ..., which reports the failure and exits 1)
#   DISPLAY=$xserver_display ...         # also set: xserver_pid
# xserver_start stops the server it started when the script exits; whatever is started on it
# afterwards (a bus, a window manager) and registered with at_exit is stopped before it.

# A private server is no desktop session: what the caller's session says of itself (its desktop,
# its Wayland compositor, its theme and style, which Qt follows and which would, for one, make the
# window dark) does not hold there, so it is cleared for everything the script starts. A script
# that wants one of them sets it afterwards.
unset XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP XDG_SESSION_TYPE DESKTOP_SESSION KDE_FULL_SESSION \
    KDE_SESSION_VERSION GNOME_DESKTOP_SESSION_ID WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORMTHEME \
    QT_STYLE_OVERRIDE GTK_THEME

exit_commands=()

# at_exit COMMAND: runs COMMAND (with eval) when the script exits.
at_exit() {
    exit_commands+=("$1")
}

run_exit_commands() {
    local index
    for ((index = ${#exit_commands[@]} - 1; index >= 0; index--)); do
        eval "${exit_commands[index]}"
    done
    exit_commands=()
}
trap run_exit_commands EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# xserver_start SCREEN SECONDS LOG [XVFB FLAGS...]
# Starts Xvfb with screen 0 of SCREEN (e.g. 1280x800x24), no TCP and the given flags, writing its
# output to LOG. The server itself takes the first display number that is free (-displayfd): it
# holds that number's lock file and sockets before it writes the number, so no other server can
# have it. Waits up to SECONDS for that; sets xserver_display (":N") and xserver_pid, or fails
# when the server ends or stays silent.
xserver_start() {
    local screen=$1 seconds=$2 log=$3
    shift 3
    local ready="$log.ready" pid attempt number
    : >"$ready"
    Xvfb -screen 0 "$screen" -nolisten tcp "$@" -displayfd 3 3>"$ready" >"$log" 2>&1 </dev/null &
    pid=$!
    for attempt in $(seq $((seconds * 10))); do
        # The number is written as one line once the server accepts connections.
        if read -r number <"$ready"; then
            at_exit "kill $pid 2>/dev/null; wait $pid 2>/dev/null"
            xserver_display=":$number"
            xserver_pid=$pid
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 1
}

# xserver_start_or_exit NAME SCREEN SECONDS LOG [XVFB FLAGS...]: xserver_start, or when the
# server does not start, says so with the end of LOG and exits with status 1.
xserver_start_or_exit() {
    local name=$1 log=$4
    shift
    xserver_start "$@" && return 0
    echo "$name: FAIL: could not start Xvfb" >&2
    [ -s "$log" ] && tail -n 20 "$log" >&2
    exit 1
}

# xserver_hold_dead_display DIR: sets xserver_dead_display to the name of a display on which no
# server runs and none can start until the script exits (hold_dead_display.py keeps it so);
# DIR is a private folder for its output. Fails when no such name is found.
xserver_hold_dead_display() {
    local out="$1/dead_display" pid attempt
    python3 "$(dirname "${BASH_SOURCE[0]}")/hold_dead_display.py" >"$out" </dev/null &
    pid=$!
    at_exit "kill $pid 2>/dev/null; wait $pid 2>/dev/null"
    for attempt in $(seq 100); do
        if grep -q '^:[0-9]*$' "$out"; then
            xserver_dead_display=$(head -n 1 "$out")
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
