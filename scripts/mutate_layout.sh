#!/usr/bin/env bash
# Changes each layout number by one, one at a time, and reports the changes that no in-process
# test notices. The numbers are those of window/layout.h and the places and sizes of the window's
# controls in window/form1_definition.cpp. Each change is made in a scratch copy of the source,
# built in a build folder of its own, and checked with the in-process tests (those of the quick
# preset) but the soak, which checks the layout as a whole and would hide a weaker test, and the
# failed starts without a display, which draw nothing.
#
#   scripts/mutate_layout.sh [work-folder]      (default: /tmp/balistrophe-mutants)
#
# Environment: JOBS (build and test jobs, default 8), ONLY (a regular expression: mutate only the
# numbers whose "file:line:column" matches it), KEEP_GOING=1 (run every test of a mutant, not
# only until the first failure).
# Prints one line per mutant, "killed" or "SURVIVED", then the survivors; exits 1 if any survive.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
work_dir=${1:-/tmp/balistrophe-mutants}
jobs=${JOBS:-8}
only=${ONLY:-.}
copy="$work_dir/src"
build="$work_dir/build"
mkdir -p "$copy" "$build"

# The copy holds the working tree as it is, uncommitted changes included. Only the files that
# differ are written, so that a build left by an earlier run rebuilds only what changed.
staging="$work_dir/staging"
rm -rf "$staging"
mkdir -p "$staging"
(cd "$source_dir" && git ls-files -co --exclude-standard -z |
    tar --null --ignore-failed-read -T - -cf -) | tar -C "$staging" -xf -
(cd "$staging" && find . -type f -print0) | while IFS= read -r -d '' file; do
    if ! cmp -s "$staging/$file" "$copy/$file"; then
        mkdir -p "$(dirname "$copy/$file")"
        cp "$staging/$file" "$copy/$file"
    fi
done
rm -rf "$staging"

# Each site is "file:line:column:number". In layout.h every `inline constexpr int` is a layout
# number; in form1_definition.cpp the numbers are the first group of two or four integers of each
# line that places a control (a rectangle, setGeometry or the design position). A label sizes
# itself to its caption as soon as it gets one, so the height it is created with is no layout
# number, nor its width unless it is aligned right (its right edge stays); "Altitude départ"
# wraps the same at any width between its first word's and its whole caption's.
list_sites() {
    perl -ne 'if (/^inline constexpr int \w+ = (\d+);/) {
                  print "window/layout.h:$.:" . ($-[1] + 1) . ":$1\n";
              }' "$copy/window/layout.h"
    perl -ne 'next unless /setGeometry\(|setBounds\(|Make\w+\(.*\{|kDesignPosition\{/;
              my $label = /MakeLabel\(|Label\d+->setBounds\(/;
              my $right = /Alignment::Right/;
              next unless /[{(]\s*(-?\d+)\s*,\s*(-?\d+)(?:\s*,\s*(-?\d+)\s*,\s*(-?\d+))?\s*[})]/;
              for my $i (1 .. 4) {
                  next unless defined $-[$i];
                  next if $label && ($i == 4 || ($i == 3 && !$right));
                  print "window/form1_definition.cpp:$.:" . ($-[$i] + 1) . ":" . substr($_, $-[$i], $+[$i] - $-[$i]) . "\n";
              }' "$copy/window/form1_definition.cpp"
}

# Replaces the number at line:column of file by number + 1.
mutate() {
    local file=$1 line=$2 column=$3 number=$4
    perl -i -pe "if (\$. == $line) { substr(\$_, $column - 1, length('$number')) = $number + 1 }" "$copy/$file"
}


cmake -S "$copy" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBALISTROPHE_BENCHMARKS=OFF >"$work_dir/configure.log"
cmake --build "$build" -j "$jobs" >"$work_dir/build.log"

test_args=(--test-dir "$build" -j "$jobs" -LE '^(xserver|style|package|cross|valgrind)$'
           -E '^(test_soak|test_extended_agreement.*|elevation_table_is_current|no_display)$')

# Runs the tests into the log. Unless KEEP_GOING is set, the run ends at the first failure, and
# a run that takes more than 180 seconds (a mutant may leave a test waiting) counts as failed.
run_tests() {
    local log=$1 started=$SECONDS
    setsid ctest "${test_args[@]}" >>"$log" 2>&1 </dev/null &
    local tests=$!
    while kill -0 "$tests" 2>/dev/null; do
        if [[ ${KEEP_GOING:-0} != 1 ]] && { grep -q '\*\*\*' "$log" || ((SECONDS - started > 180)); }; then
            ((SECONDS - started > 180)) && echo "mutate_layout: stopped after 180 seconds" >>"$log"
            kill -KILL -- "-$tests" 2>/dev/null
            wait "$tests" 2>/dev/null
            return 1
        fi
        sleep 0.5
    done
    wait "$tests"
}

if ! run_tests "$work_dir/unmutated.log"; then
    echo "mutate_layout: the tests fail before any change (see $work_dir/unmutated.log)" >&2
    exit 2
fi

survivors=()
while IFS=: read -r file line column number; do
    site="$file:$line:$column"
    [[ $site =~ $only ]] || continue
    cp "$copy/$file" "$work_dir/unmutated"
    mutate "$file" "$line" "$column" "$number"
    log="$work_dir/${file//\//_}_${line}_${column}.log"
    if ! cmake --build "$build" -j "$jobs" >"$log" 2>&1 </dev/null; then
        echo "killed    $site $number -> $((number + 1)) (does not build)"
    elif run_tests "$log"; then
        echo "SURVIVED  $site $number -> $((number + 1))  $(sed -n "${line}p" "$copy/$file" | sed 's/^ *//')"
        survivors+=("$site")
    else
        failed=$(grep -E '\*\*\*|stopped after' "$log" | sed -E 's/^.*Test +#[0-9]+: ([A-Za-z0-9_]+) .*$/\1/; s/^mutate_layout: //' | head -3 | paste -sd, -)
        echo "killed    $site $number -> $((number + 1)) by ${failed:-?}"
    fi
    cp "$work_dir/unmutated" "$copy/$file"
done < <(list_sites)

# Leaves the build matching the source for the next run.
cmake --build "$build" -j "$jobs" >/dev/null
echo "${#survivors[@]} survivor(s)"
for site in "${survivors[@]}"; do
    echo "  $site"
done
[[ ${#survivors[@]} -eq 0 ]]
