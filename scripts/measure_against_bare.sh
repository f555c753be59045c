#!/usr/bin/env bash
# Measures the program side by side with the programs that do the same work, each on its own Xvfb
# (3200×2000, so that the window fits at QT_SCALE_FACTOR 2 and a resize to 1600×1000 is not cut
# to the screen): the real window (bench/measure_realtime drives it; window/balistrophe for the
# start-up and idle figures), the window as a Qt developer would write it from stock widgets
# (bench/stock_window) and the same tuned (stock_window --tuned: marker pixmaps kept, rail edges
# painted only where the paint region touches them), a window whose 10 ms timer draws one segment
# a tick into an image (bench/bare_line) and a bare 790×496 window with two labels
# (bench/bare_window). Prints one table of medians with the ratios and whether each goal is met:
# the program no more than the tuned stock program in instructions a tick, no more than the stock
# program in CPU, memory, start-up, resizing and idle wake-ups.
#
# Instructions are counted by callgrind (valgrind) between a flight's start and its landing, so
# that neither the start-up nor a noisy machine moves them; a resize step's are counted too, beside
# its CPU time, which is mostly the kernel's work on the window's backing store. Hardware counters (`perf stat -e
# instructions:u`, Debian package linux-perf) would count the whole process instead, and on this
# kind of virtual machine perf answers "<not supported>" for them; the script says which it used.
# The CPU and wall-clock figures are taken while the programs run at the same time, so that they
# share the machine's load; on a busy machine they still move from run to run.
#
# Idle, each window is left alone for 10 s after it has settled: the X requests it sends
# (bench/count_x_requests counts every request libxcb sends) and its wake-ups (voluntary and
# involuntary context switches of all its threads, from /proc) in that time.
#
# Usage: scripts/measure_against_bare.sh [build-dir] [runs] [bench-build-dir]
#        (defaults: build/default, 5 runs of each timed figure and 7 times as many starts; the
#        program and its driver measure_realtime come from build-dir, the programs it is measured
#        against and the request counter from bench-build-dir, by default build-dir too; build
#        first, e.g. with make build)
set -u

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
runs=${2:-5}
others=${3:-$build}/bench
driver=$build/bench/measure_realtime
program=$build/window/balistrophe
preload=$others/libcount_x_requests.so
scales=(1 1.25 2)
idle_seconds=10

for file in "$driver" "$program" "$others/stock_window" "$others/bare_line" "$others/bare_window" "$preload"; do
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
# One X server for each program, so that no window exposes or covers another.
who_all=(program stock tuned bare)
declare -A display
for who in "${who_all[@]}"; do
    xserver_start 3200x2000x24 10 "$work_dir/xvfb-$who.log" ||
        { echo "measure_against_bare: Xvfb would not start" >&2; exit 1; }
    display[$who]=$xserver_display
done
echo "Xvfb: program on ${display[program]}, stock on ${display[stock]}, tuned stock on ${display[tuned]}," \
    "bare programs on ${display[bare]}; $runs runs"
if command -v perf >/dev/null 2>&1 && perf stat -x, -e instructions:u true 2>&1 | grep -q '^[0-9]'; then
    echo "perf has hardware counters here; instructions are still counted by callgrind, flight only"
else
    echo "no hardware instruction counter here (perf, Debian linux-perf); instructions counted by callgrind"
fi

mkdir -m 700 "$work_dir/runtime"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_AUTO_SCREEN_SCALE_FACTOR
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 XDG_RUNTIME_DIR=$work_dir/runtime
results=$work_dir/results
: >"$results"

# on WHO COMMAND...: runs COMMAND on WHO's display with the request counter preloaded.
on() {
    local who=$1
    shift
    DISPLAY=${display[$who]} LD_PRELOAD=$preload "$@"
}

# The command that flies COUNT default flights in WHO's window.
flights_of() {
    local who=$1 count=$2 run names=()
    for ((run = 0; run < count; run++)); do names+=(default); done
    case $who in
    program) echo "$driver ${names[*]}" ;;
    stock) echo "$others/stock_window ${names[*]}" ;;
    tuned) echo "$others/stock_window --tuned ${names[*]}" ;;
    bare) echo "$others/bare_line $count" ;;
    esac
}

# Flights, all programs at the same time so that they share the machine's load.
pids=()
for who in "${who_all[@]}"; do
    # shellcheck disable=SC2046
    on "$who" $(flights_of "$who" "$runs") >"$work_dir/flights-$who" &
    pids+=($!)
done
wait "${pids[@]}"
for who in "${who_all[@]}"; do
    cat "$work_dir/flights-$who"
    while read -r name ticks rest; do
        case $name in
        default | stock | tuned | bare-line) [[ $ticks =~ ^[0-9]+$ ]] || continue ;;
        *) continue ;;
        esac
        echo "cpu $who $(sed -n 's/.*cpu *\([0-9.]*\) ms per s.*/\1/p' <<<"$rest")" >>"$results"
        echo "shm $who $(sed -n 's/.*shm \(-*[0-9]*\).*/\1/p' <<<"$rest")" >>"$results"
    done <"$work_dir/flights-$who"
    sed -n 's/.*threads \([0-9]*\)  rss \([0-9]*\) kB.*/\1 \2/p' "$work_dir/flights-$who" |
        while read -r threads rss; do
            echo "threads $who $threads" >>"$results"
            echo "rss $who $rss" >>"$results"
        done
done

# Instructions of a first flight and of the one after it, each counted by callgrind between the
# flight's start and its landing, at each scale: the first pays for what is worked out once
# (looks of the controls never shown before, line shapes, marker pictures), the later one is what
# every other flight costs. The four programs run at the same time, each on its own display.
for scale in "${scales[@]}"; do
    pids=()
    for who in "${who_all[@]}"; do
        # shellcheck disable=SC2046
        DISPLAY=${display[$who]} QT_SCALE_FACTOR=$scale valgrind --tool=callgrind \
            --callgrind-out-file="$work_dir/callgrind-$scale-$who.%p" $(flights_of "$who" 2) \
            >"$work_dir/callgrind-$scale-$who.out" 2>"$work_dir/callgrind-$scale-$who.log" &
        pids+=($!)
    done
    for index in "${!who_all[@]}"; do
        who=${who_all[index]}
        wait "${pids[index]}" ||
            { echo "measure_against_bare: callgrind run of $who at scale $scale failed:" >&2
              tail -5 "$work_dir/callgrind-$scale-$who.log" >&2; }
        for dump in "$work_dir"/callgrind-"$scale"-"$who".*; do
            if grep -q '^desc: Trigger: Client Request: flight' "$dump" 2>/dev/null; then
                case $dump in
                *.1) key=instructions ;;
                *.2) key=instructions-later ;;
                *) continue ;;
                esac
                echo "$key-$scale $who $(sed -n 's/^totals: \([0-9]*\).*/\1/p;s/^summary: \([0-9]*\).*/\1/p' \
                    "$dump" | head -1)" >>"$results"
            fi
        done
        sed -n 's/^[a-z-]* *\([0-9][0-9]*\) ticks .*/ticks-callgrind-'"$scale $who"' \1/p' \
            "$work_dir/callgrind-$scale-$who.out" | head -1 >>"$results"
    done
done

# From the fork to the first MapWindow request: the real program, the stock program and the
# bare window.
map_time() {
    local who=$1 file=$work_dir/map-time pid start attempt
    shift
    rm -f "$file"
    start=$(date +%s%N)
    DISPLAY=${display[$who]} BENCH_MAP_TIME_FILE=$file LD_PRELOAD=$preload "$@" >/dev/null 2>&1 &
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
# A start takes a few tenths of a second and varies by milliseconds, so it is timed seven times
# as often as the other figures.
for ((run = 0; run < 7 * runs; run++)); do
    echo "map program $(map_time program "$program")" >>"$results"
    echo "map stock $(map_time stock "$others/stock_window")" >>"$results"
    echo "map bare $(map_time bare "$others/bare_window")" >>"$results"
done

# A resize step at each scale and pointer moves, the programs at the same time.
for scale in "${scales[@]}"; do
    QT_SCALE_FACTOR=$scale on program "$driver" resize $((2 * runs + 1)) >"$work_dir/resize-$scale-program" &
    pids=($!)
    QT_SCALE_FACTOR=$scale on stock "$others/stock_window" resize $((2 * runs + 1)) >"$work_dir/resize-$scale-stock" &
    pids+=($!)
    QT_SCALE_FACTOR=$scale on bare "$others/bare_window" resize $((2 * runs + 1)) >"$work_dir/resize-$scale-bare"
    wait "${pids[@]}"
    for who in program stock bare; do
        echo "resize-$scale $who $(sed -n 's/.*resize step: \([0-9.]*\) ms.*/\1/p' "$work_dir/resize-$scale-$who")" \
            >>"$results"
    done
done
# The same step's instructions, counted by callgrind: the CPU time of a step is mostly the
# kernel's, which maps and fills the window's shared backing store at each size for every program
# alike, so it moves with the machine; what each program itself does is counted here. A run of 9
# steps less one of 3, over 6, leaves out the start-up.
resize_instructions() {
    local scale=$1 who=$2 steps=$3
    shift 3
    DISPLAY=${display[$who]} QT_SCALE_FACTOR=$scale valgrind --tool=callgrind \
        --callgrind-out-file="$work_dir/resize-callgrind-$scale-$who-$steps" "$@" resize "$steps" \
        >/dev/null 2>"$work_dir/resize-callgrind-$scale-$who-$steps.log"
    sed -n 's/^totals: \([0-9]*\).*/\1/p;s/^summary: \([0-9]*\).*/\1/p' \
        "$work_dir/resize-callgrind-$scale-$who-$steps" | head -1
}
for scale in "${scales[@]}"; do
    pids=()
    for steps in 3 9; do
        resize_instructions "$scale" program "$steps" "$driver" >"$work_dir/ri-$scale-program-$steps" &
        pids+=($!)
        resize_instructions "$scale" stock "$steps" "$others/stock_window" >"$work_dir/ri-$scale-stock-$steps" &
        pids+=($!)
        resize_instructions "$scale" bare "$steps" "$others/bare_window" >"$work_dir/ri-$scale-bare-$steps" &
        pids+=($!)
    done
    wait "${pids[@]}"
    for who in program stock bare; do
        few=$(cat "$work_dir/ri-$scale-$who-3") many=$(cat "$work_dir/ri-$scale-$who-9")
        if [[ $few =~ ^[0-9]+$ && $many =~ ^[0-9]+$ ]]; then
            echo "resize-instructions-$scale $who $(((many - few) / 6))" >>"$results"
        fi
    done
done

on program "$driver" pointer 3 >"$work_dir/pointer-program" &
pids=($!)
on stock "$others/stock_window" pointer 3 >"$work_dir/pointer-stock" &
pids+=($!)
on bare "$others/bare_window" pointer 3 >"$work_dir/pointer-bare"
wait "${pids[@]}"
for who in program stock bare; do
    echo "pointer $who $(sed -n 's/.*cpu \([0-9.]*\) ms per s.*/\1/p' "$work_dir/pointer-$who")" >>"$results"
done

# Idle: each window shown and left alone; after 3 s to settle, its X requests and wake-ups in
# the next idle_seconds.
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { sum += $2 } END { print sum + 0 }'
}
idle() {
    local who=$1 count=$work_dir/idle-requests-$1 pid requests switched
    shift
    DISPLAY=${display[$who]} BENCH_X_REQUESTS_FILE=$count LD_PRELOAD=$preload "$@" >/dev/null 2>&1 &
    pid=$!
    sleep 3
    requests=$(tr -d ' ' <"$count" 2>/dev/null)
    switched=$(switches "$pid")
    sleep "$idle_seconds"
    if kill -0 "$pid" 2>/dev/null && [ -n "$requests" ]; then
        echo "idle-requests $who $(($(tr -d ' ' <"$count") - requests))" >>"$results"
        echo "idle-wakeups $who $(($(switches "$pid") - switched))" >>"$results"
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}
idle program "$program" &
pids=($!)
idle stock "$others/stock_window" &
pids+=($!)
idle bare "$others/bare_window"
wait "${pids[@]}"

python3 - "$results" "$idle_seconds" "${scales[@]}" <<'PYTHON'
import statistics, sys
idle_seconds = sys.argv[2]
scales = sys.argv[3:]
values = {}
for line in open(sys.argv[1]):
    parts = line.split()
    if len(parts) == 3 and parts[2].lstrip('-').replace('.', '', 1).isdigit():
        values.setdefault((parts[0], parts[1]), []).append(float(parts[2]))
def median(key, who):
    found = values.get((key, who))
    return statistics.median(found) if found else None
def per_tick(key, scale):
    def of(who):
        total, ticks = median(f'{key}-{scale}', who), median(f'ticks-callgrind-{scale}', who)
        return total / ticks if total and ticks else None
    return of
def figure(key):
    return lambda who: median(key, who)
kilo = lambda v: f'{v / 1000:.1f}k'
# name, figure of each program, the goal's reference ('stock', 'tuned' or None), the earlier
# limit against the bare program (or None), how a value is shown.
rows = []
for key, flight in (('instructions', 'first'), ('instructions-later', 'next')):
    for scale in scales:
        rows.append((f'instructions a tick, {flight} default flight, scale {scale} (callgrind)',
                     per_tick(key, scale), 'tuned', 1.5 if scale == '1' else None, kilo))
rows += [
    ('CPU a second of the default flight', figure('cpu'), 'stock', 1.1, lambda v: f'{v:.1f} ms'),
    ('ShmPutImage requests a default flight', figure('shm'), None, None, lambda v: f'{v:.0f}'),
    ('threads after the flights', figure('threads'), None, 1.0, lambda v: f'{v:.0f}'),
    ('resident memory after the flights', figure('rss'), 'stock', 1.1, lambda v: f'{v / 1024:.1f} MB'),
    ('fork to first map', figure('map'), 'stock', 1.3, lambda v: f'{v / 1000:.1f} ms'),
]
for scale in scales:
    rows.append((f'a resize step to 1600x1000 and back, CPU, scale {scale}', figure(f'resize-{scale}'), 'stock',
                 1.5 if scale == '1' else None, lambda v: f'{v:.2f} ms'))
for scale in scales:
    rows.append((f'a resize step to 1600x1000 and back, instructions, scale {scale} (callgrind)',
                 figure(f'resize-instructions-{scale}'), 'stock', None, lambda v: f'{v / 1e6:.2f}M'))
rows += [
    ('pointer over the drawing area, 60 moves/s, CPU', figure('pointer'), None, None, lambda v: f'{v:.1f} ms/s'),
    (f'X requests while idle for {idle_seconds} s', figure('idle-requests'), 'stock', None, lambda v: f'{v:.0f}'),
    (f'wake-ups (context switches) while idle for {idle_seconds} s', figure('idle-wakeups'), 'stock', None,
     lambda v: f'{v:.0f}'),
]
def ratio(ours, theirs):
    if ours is None or theirs is None:
        return None
    if theirs == 0:
        return 1.0 if ours == 0 else float('inf')
    return ours / theirs
print()
print('bare: bench/bare_line for the flights, bench/bare_window for start-up, resizing, pointer and idle')
print()
print('| metric | program | stock | tuned stock | bare | ratio | goal | against bare |')
print('|---|---|---|---|---|---|---|---|')
names = {'stock': 'stock', 'tuned': 'tuned stock'}
for name, of, reference, bare_limit, show in rows:
    shown = [('-' if of(who) is None else show(of(who))) for who in ('program', 'stock', 'tuned', 'bare')]
    goal_ratio = ratio(of('program'), of(reference)) if reference else None
    if reference is None:
        goal, shown_ratio = '', ''
    elif goal_ratio is None:
        goal, shown_ratio = f'<= 1x {names[reference]}: not measured', '-'
    else:
        shown_ratio = 'more than none' if goal_ratio == float('inf') else f'{goal_ratio:.2f}x'
        goal = f'<= 1x {names[reference]}: ' + ('met' if goal_ratio <= 1 + 1e-9 else 'NOT met')
    bare_ratio = ratio(of('program'), of('bare'))
    against_bare = '' if bare_ratio is None else 'more than none' if bare_ratio == float('inf') else f'{bare_ratio:.2f}x'
    if bare_ratio is not None and bare_limit is not None:
        against_bare += f' (<= {bare_limit:g}x ' + ('met)' if bare_ratio <= bare_limit + 1e-9 else 'NOT met)')
    print(f'| {name} | {" | ".join(shown)} | {shown_ratio} | {goal} | {against_bare} |')
PYTHON
