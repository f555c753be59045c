# Private X servers for the test scripts: picks a display number that nobody else holds, starts
# Xvfb on it, waits until it accepts connections and stops it again when the script exits.
# Other tests and other people run X servers on this machine at the same time, so a number is
# only taken when it is free, and a server that loses the race for it is replaced by the next.
#
# Usage (bash):
#   source "$here/xserver.sh"            # sets the EXIT, INT (130) and TERM (143) traps
#   work_dir=$(mktemp -d)
#   at_exit 'rm -rf "$work_dir"'         # commands run at exit, the last registered first
#   xserver_start 90 189 1280x1024x24 10 "$work_dir/xvfb.log" -terminate || ...
#   (or xserver_start_or_exit smoke 90 189 ..., which reports the failure and exits 1)
#   DISPLAY=$xserver_display ...         # also set: xserver_pid
# xserver_start stops the server it started when the script exits; whatever is started on it
# afterwards (a bus, a window manager) and registered with at_exit is stopped before it.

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

# xserver_taken NUMBER: whether display NUMBER is in use. It is when its lock or socket file
# exists, or when a server of another file system view listens on its abstract socket, which
# clients would reach first.
xserver_taken() {
    [ -e "/tmp/.X11-unix/X$1" ] || [ -e "/tmp/.X$1-lock" ] ||
        grep -q "@/tmp/.X11-unix/X$1\$" /proc/net/unix 2>/dev/null
}

# xserver_free FIRST LAST: prints the first display name from :FIRST to :LAST that is not in use.
xserver_free() {
    local number
    for number in $(seq "$1" "$2"); do
        if ! xserver_taken "$number"; then
            echo ":$number"
            return 0
        fi
    done
    return 1
}

# xserver_start FIRST LAST SCREEN SECONDS LOG [XVFB FLAGS...]
# Starts Xvfb with screen 0 of SCREEN (e.g. 1280x800x24), no TCP and the given flags on the first
# free display from :FIRST to :LAST that it gets, writing its output to LOG. A server is ready once
# it writes its number to the -displayfd descriptor; one that is not ready within SECONDS or ends
# (another server took the number first) is stopped and the next number is tried. Sets
# xserver_display (":N") and xserver_pid; fails when no number worked.
xserver_start() {
    local first=$1 last=$2 screen=$3 seconds=$4 log=$5
    shift 5
    local ready="$log.ready" number pid attempt
    for number in $(seq "$first" "$last"); do
        xserver_taken "$number" && continue
        : >"$ready"
        Xvfb ":$number" -screen 0 "$screen" -nolisten tcp "$@" -displayfd 3 3>"$ready" \
            >"$log" 2>&1 </dev/null &
        pid=$!
        for attempt in $(seq $((seconds * 10))); do
            if [ -s "$ready" ]; then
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
    done
    return 1
}

# xserver_start_or_exit NAME FIRST LAST SCREEN SECONDS LOG [XVFB FLAGS...]: xserver_start, or
# when no server starts, says so with the end of LOG and exits with status 1.
xserver_start_or_exit() {
    local name=$1 first=$2 last=$3 log=$6
    shift
    xserver_start "$@" && return 0
    echo "$name: FAIL: could not start Xvfb on any display from :$first to :$last" >&2
    [ -s "$log" ] && tail -n 20 "$log" >&2
    exit 1
}
