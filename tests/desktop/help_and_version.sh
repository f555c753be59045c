#!/usr/bin/env bash
# Asks Balistrophe for its usage and its version where no display can be reached: each answer is
# printed on stdout with exit status 0 and nothing on stderr, so the program neither opened a
# window nor looked for a display (without one it would have refused to start, with status 1).
# Usage: help_and_version.sh <balistrophe>
set -u

if [ $# -ne 1 ]; then
    echo "usage: help_and_version.sh <balistrophe>" >&2
    exit 2
fi
program=$1
work_dir=$(mktemp -d)
trap 'rm -rf "$work_dir"' EXIT
failures=0

# check NAME EXPECTED_FIRST_LINE EXPECTED_LINES -- ARGUMENTS...
check() {
    local name=$1 first_line=$2 lines=$3
    shift 4
    env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_SESSION_TYPE QT_QPA_PLATFORM=xcb \
        XDG_RUNTIME_DIR="$work_dir" timeout 60 "$program" "$@" >"$work_dir/stdout" 2>"$work_dir/stderr" </dev/null
    local status=$? problems=()
    [ "$status" -eq 0 ] || problems+=("it exited with status $status instead of 0")
    [ -s "$work_dir/stderr" ] && problems+=("it wrote to stderr: $(head -c 300 "$work_dir/stderr")")
    [ "$(head -n 1 "$work_dir/stdout")" = "$first_line" ] ||
        problems+=("its first line is not \"$first_line\"")
    [ "$(grep -c '' "$work_dir/stdout")" -eq "$lines" ] ||
        problems+=("it wrote $(grep -c '' "$work_dir/stdout") lines instead of $lines")
    if [ ${#problems[@]} -eq 0 ]; then
        echo "help_and_version: $name: $(head -n 1 "$work_dir/stdout")"
        return
    fi
    failures=$((failures + 1))
    echo "help_and_version: FAIL: $name:" >&2
    printf '    %s\n' "${problems[@]}" >&2
    echo "    stdout was:" >&2
    sed 's/^/        /' "$work_dir/stdout" | head -n 20 >&2
}

usage="Usage: balistrophe [--help] [--version] [Qt options]"
check "--help" "$usage" 12 -- --help
check "-h" "$usage" 12 -- -h
check "--help after Qt's options" "$usage" 12 -- -platform offscreen -reverse --help
check "--version" "balistrophe 2.0.0.0" 1 -- --version
check "--version after Qt's options" "balistrophe 2.0.0.0" 1 -- -display :0 --version
[ "$failures" -eq 0 ]
