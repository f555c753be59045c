#!/usr/bin/env bash
# Checks that the C++ source follows the repository's style.
#   check_style.sh format                 every tracked .cpp and .h file follows .clang-format
#   check_style.sh tidy <build dir>       clang-tidy (.clang-tidy) finds nothing in the program's
#                                         own .cpp files (flight/, platform/, window/), compiled
#                                         as the build's compile_commands.json says
# Prints what is wrong and fails when anything is. CHECK_STYLE_JOBS sets how many clang-tidy
# processes run at once (default: the number of processors, at most 6).
# To put the format right: clang-format -i $(git ls-files '*.cpp' '*.h')
set -u

root=$(cd "$(dirname "$0")/.." && pwd -P)
cd "$root" || exit 2
clang_format=${CLANG_FORMAT:-clang-format}
clang_tidy=${CLANG_TIDY:-clang-tidy}

usage() {
    echo "usage: check_style.sh format | tidy <build dir>" >&2
    exit 2
}

# The C++ files of the repository, one a line, relative to its root.
source_files() {
    if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git -C "$root" ls-files -- '*.cpp' '*.h'
    else
        find flight platform window tests bench -name '*.cpp' -o -name '*.h' | sort
    fi
}

check_format() {
    local files
    mapfile -t files < <(source_files)
    if [ ${#files[@]} -eq 0 ]; then
        echo "check_style: no C++ file found" >&2
        return 1
    fi
    if ! "$clang_format" --dry-run --Werror "${files[@]}"; then
        echo "check_style: these files do not follow .clang-format; run clang-format -i on them" >&2
        return 1
    fi
    echo "check_style: ${#files[@]} files follow .clang-format"
}

check_tidy() {
    local build
    build=$(cd "$1" 2>/dev/null && pwd -P) || { echo "check_style: no build folder $1" >&2; return 1; }
    local database="$build/compile_commands.json"
    if [ ! -f "$database" ]; then
        echo "check_style: $database not found; configure the build first" >&2
        return 1
    fi
    # The program's files as compiled (CMake writes each one's absolute path on a line of its
    # own, "file": "<path>"); moc, rcc and other generated files lie in the build folder and are
    # left out. The tests and benchmarks are not checked: their Qt Test and Google Benchmark
    # macros make clang-tidy report what is no fault.
    local files
    mapfile -t files < <(sed -n 's/^ *"file": *"\(.*\)",\{0,1\} *$/\1/p' "$database" |
        grep -E "^$root/(flight|platform|window)/[^\"]*\.cpp\$" | grep -v "^$build/" | sort -u)
    if [ ${#files[@]} -eq 0 ]; then
        echo "check_style: $database names no .cpp file of the source tree" >&2
        return 1
    fi
    local jobs=${CHECK_STYLE_JOBS:-$(nproc 2>/dev/null || echo 2)}
    [ "$jobs" -gt 6 ] && jobs=6
    local log_dir
    log_dir=$(mktemp -d)
    trap 'rm -rf "$log_dir"' RETURN
    # One clang-tidy a file, each writing to its own log so that reports do not interleave.
    printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} sh -c \
        '"$1" -p "$2" --quiet "$3" >"$4/$(echo "$3" | tr / _).log" 2>&1 || echo failed >"$4/$(echo "$3" | tr / _).failed"' \
        sh "$clang_tidy" "$build" {} "$log_dir"
    local failed=0 log
    for log in "$log_dir"/*.log; do
        # clang-tidy counts the warnings it suppressed (outside the project's headers) on stderr.
        if grep -q -e 'warning:' -e 'error:' "$log" || [ -e "${log%.log}.failed" ]; then
            failed=1
            grep -v -e '^[0-9]* warnings\? generated\.$' -e '^Suppressed [0-9]* warnings' \
                -e '^Use -header-filter=' "$log"
        fi
    done
    if [ "$failed" -ne 0 ]; then
        echo "check_style: clang-tidy reports the findings above" >&2
        return 1
    fi
    echo "check_style: clang-tidy finds nothing in ${#files[@]} files"
}

case "${1:-}" in
format) [ $# -eq 1 ] || usage; check_format ;;
tidy) [ $# -eq 2 ] || usage; check_tidy "$2" ;;
*) usage ;;
esac
