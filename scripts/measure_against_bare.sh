#!/usr/bin/env bash
# Measures the program against bare Qt programs that do the same work, side by side, each on its
# own Xvfb (1280×800): the real window flying the default flight (bench/measure_realtime) against
# a window whose 10 ms timer draws one segment a tick into an image (bench/bare_line), and the
# real program's start-up, resizing and pointer moves against a bare 790×496 window with two
# labels (bench/bare_window). Prints the table of medians with the ratios.
#
# Instructions are counted by callgrind (valgrind) between a flight's start and its landing, so
# that neither the start-up nor a noisy machine moves them. Hardware counters (`perf stat -e
# instructions:u`, Debian package linux-perf) would count the whole process instead, and on this
# kind of virtual machine perf answers "<not supported>" for them; the script says which it used.
#
# Usage: scripts/measure_against_bare.sh [build-dir] [runs]
#        (defaults: build/default, 5 runs of each figure; build first, e.g. with make build)
set -u

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
runs=${2:-5}
bench=$build/bench
program=$build/window/balistrophe
preload=$bench/libcount_x_requests.so

for file in "$bench/measure_realtime" "$bench/bare_line" "$bench/bare_window" "$preload" "$program"; do
    if [ ! -e "$file" ]; then
        echo "measure_against_bare: $file not found; build the program and its benchmarks first" >&2
        exit 1
    fi
done
for command in Xvfb valgrind python3; do
    if ! command -v "$command" >/dev/null 2>&1; then
        echo "measure_against_bare: $command is not installed (Debian: xvfb, valgrind, python3)" >&2
        exit 1
    fi
done

source "$root/tests/support/xserver.sh"
work_dir=$(mktemp -d)
at_exit 'rm -rf "$work_dir"'
xserver_start 1280x800x24 10 "$work_dir/xvfb-program.log" ||
    { echo "measure_against_bare: Xvfb would not start" >&2; exit 1; }
program_display=$xserver_display
xserver_start 1280x800x24 10 "$work_dir/xvfb-bare.log" ||
    { echo "measure_against_bare: Xvfb would not start" >&2; exit 1; }
bare_display=$xserver_display
echo "Xvfb: program on $program_display, bare programs on $bare_display; $runs runs"
if command -v perf >/dev/null 2>&1 && perf stat -x, -e instructions:u true 2>&1 | grep -q '^[0-9]'; then
    echo "perf has hardware counters here; instructions are still counted by callgrind, flight only"
else
    echo "no hardware instruction counter here (perf, Debian linux-perf); instructions counted by callgrind"
fi

mkdir -m 700 "$work_dir/runtime"
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 XDG_RUNTIME_DIR=$work_dir/runtime
results=$work_dir/results
: >"$results"

# on DISPLAY COMMAND...: runs COMMAND on that display with the request counter preloaded.
on() {
    local display=$1
    shift
    DISPLAY=$display LD_PRELOAD=$preload "$@"
}

# Flights, both programs at the same time so that they share the machine's load.
flights=()
for ((run = 0; run < runs; run++)); do flights+=(default); done
on "$program_display" "$bench/measure_realtime" "${flights[@]}" >"$work_dir/flights-program" &
first=$!
on "$bare_display" "$bench/bare_line" "$runs" >"$work_dir/flights-bare"
wait "$first"
cat "$work_dir/flights-program" "$work_dir/flights-bare"
while read -r who ticks rest; do
    case $who in
    default) echo "ticks program $ticks" >>"$results"
        echo "cpu program $(sed -n 's/.*cpu *\([0-9.]*\) ms per s.*/\1/p' <<<"$rest")" >>"$results"
        echo "shm program $(sed -n 's/.*shm \(-*[0-9]*\).*/\1/p' <<<"$rest")" >>"$results" ;;
    bare-line) echo "cpu bare $(sed -n 's/.*cpu *\([0-9.]*\) ms per s.*/\1/p' <<<"$rest")" >>"$results"
        echo "shm bare $(sed -n 's/.*shm \(-*[0-9]*\).*/\1/p' <<<"$rest")" >>"$results" ;;
    esac
done < <(cat "$work_dir/flights-program" "$work_dir/flights-bare")
for pair in program:flights-program bare:flights-bare; do
    sed -n 's/.*threads \([0-9]*\)  rss \([0-9]*\) kB.*/\1 \2/p' "$work_dir/${pair#*:}" |
        while read -r threads rss; do
            echo "threads ${pair%:*} $threads" >>"$results"
            echo "rss ${pair%:*} $rss" >>"$results"
        done
done

# Instructions of a first flight and of the one after it, each counted by callgrind between the
# flight's start and its landing: the first pays for what is worked out once (looks of the
# controls never shown before, line shapes), the later one is what every other flight costs.
for pair in program:"$bench/measure_realtime default default" bare:"$bench/bare_line 2"; do
    who=${pair%%:*}
    display=$program_display
    [ "$who" = bare ] && display=$bare_display
    # shellcheck disable=SC2086
    DISPLAY=$display valgrind --tool=callgrind --callgrind-out-file="$work_dir/callgrind-$who.%p" \
        ${pair#*:} >"$work_dir/callgrind-$who.out" 2>"$work_dir/callgrind-$who.log" ||
        { echo "measure_against_bare: callgrind run failed:" >&2; tail -5 "$work_dir/callgrind-$who.log" >&2; }
    for dump in "$work_dir"/callgrind-"$who".*; do
        if grep -q '^desc: Trigger: Client Request: flight' "$dump" 2>/dev/null; then
            case $dump in
            *.1) key=instructions ;;
            *.2) key=instructions-later ;;
            *) continue ;;
            esac
            echo "$key $who $(sed -n 's/^totals: \([0-9]*\).*/\1/p;s/^summary: \([0-9]*\).*/\1/p' "$dump" | head -1)" \
                >>"$results"
        fi
    done
done
sed -n 's/^default *\([0-9]*\) ticks.*/ticks-callgrind program \1/p' "$work_dir/callgrind-program.out" | head -1 >>"$results"
echo "ticks-callgrind bare 153" >>"$results"

# From the fork to the first MapWindow request, the real program against the bare window.
map_time() {
    local display=$1 file=$work_dir/map-time pid start attempt
    shift
    rm -f "$file"
    start=$(date +%s%N)
    DISPLAY=$display BENCH_MAP_TIME_FILE=$file LD_PRELOAD=$preload "$@" >/dev/null 2>&1 &
    pid=$!
    for attempt in $(seq 200); do
        [ -s "$file" ] && break
        sleep 0.02
    done
    sleep 0.2
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    [ -s "$file" ] && echo $((($(cat "$file") - start) / 1000))
}
for ((run = 0; run < runs; run++)); do
    echo "map program $(map_time "$program_display" "$program")" >>"$results"
    echo "map bare $(map_time "$bare_display" "$bench/bare_window")" >>"$results"
done

# A resize step and pointer moves, both programs at the same time.
on "$program_display" "$bench/measure_realtime" resize $((2 * runs + 1)) >"$work_dir/resize-program" &
first=$!
on "$bare_display" "$bench/bare_window" resize $((2 * runs + 1)) >"$work_dir/resize-bare"
wait "$first"
on "$program_display" "$bench/measure_realtime" pointer 3 >"$work_dir/pointer-program" &
first=$!
on "$bare_display" "$bench/bare_window" pointer 3 >"$work_dir/pointer-bare"
wait "$first"
for who in program bare; do
    echo "resize $who $(sed -n 's/.*resize step: \([0-9.]*\) ms.*/\1/p' "$work_dir/resize-$who")" >>"$results"
    echo "pointer $who $(sed -n 's/.*cpu \([0-9.]*\) ms per s.*/\1/p' "$work_dir/pointer-$who")" >>"$results"
done

python3 - "$results" <<'PYTHON'
import statistics, sys
values = {}
for line in open(sys.argv[1]):
    parts = line.split()
    if len(parts) == 3 and parts[2].lstrip('-').replace('.', '', 1).isdigit():
        values.setdefault((parts[0], parts[1]), []).append(float(parts[2]))
def median(key, who):
    found = values.get((key, who))
    return statistics.median(found) if found else None
def per_tick(who, key='instructions'):
    total, ticks = median(key, who), median('ticks-callgrind', who)
    return total / ticks if total and ticks else None
rows = [
    ('instructions per tick, first default flight (callgrind)', per_tick('program'), per_tick('bare'), 'bare line', 1.5, lambda v: f'{v / 1000:.1f}k'),
    ('instructions per tick, the next default flight (callgrind)', per_tick('program', 'instructions-later'), per_tick('bare', 'instructions-later'), 'bare line', 1.5, lambda v: f'{v / 1000:.1f}k'),
    ('CPU per second of the default flight', median('cpu', 'program'), median('cpu', 'bare'), 'bare line', 1.1, lambda v: f'{v:.1f} ms'),
    ('ShmPutImage requests per default flight', median('shm', 'program'), median('shm', 'bare'), 'bare line', None, lambda v: f'{v:.0f}'),
    ('threads after a flight', median('threads', 'program'), median('threads', 'bare'), 'bare line', 1.0, lambda v: f'{v:.0f}'),
    ('resident memory after a flight', median('rss', 'program'), median('rss', 'bare'), 'bare line', 1.1, lambda v: f'{v / 1024:.1f} MB'),
    ('fork to first map', median('map', 'program'), median('map', 'bare'), 'bare window', 1.3, lambda v: f'{v / 1000:.1f} ms'),
    ('one resize step to 1600x1000 and back, CPU', median('resize', 'program'), median('resize', 'bare'), 'bare window', 1.5, lambda v: f'{v:.2f} ms'),
    ('pointer over the drawing area, 60 moves/s', median('pointer', 'program'), median('pointer', 'bare'), 'bare window', None, lambda v: f'{v:.1f} ms/s'),
]
print()
print('| metric | program | bare | ratio | goal |')
print('|---|---|---|---|---|')
for name, ours, bare, against, goal, show in rows:
    if ours is None or bare is None:
        print(f'| {name} | {"-" if ours is None else show(ours)} | {"-" if bare is None else show(bare)} | - | |')
        continue
    ratio = ours / bare if bare else float('inf')
    verdict = '' if goal is None else (f'<= {goal:g}x met' if ratio <= goal + 1e-9 else f'<= {goal:g}x NOT met')
    print(f'| {name} | {show(ours)} | {show(bare)} ({against}) | {ratio:.2f}x | {verdict} |')
PYTHON
