#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up time (from starting the program until its window is mapped) and peak resident
# memory of the editor against a bare Qt window of the same size, both under Xvfb, measured
# alternately. Usage: bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build-bench}
runs=${2:-15}
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "startup.sh needs $tool (apt-get install xvfb xdotool)"; exit 2; }
done

# A display no other X server holds, and a wait until it accepts clients.
number=90
while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
Xvfb ":$number" -screen 0 1024x768x24 -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
export DISPLAY=:$number QT_QPA_PLATFORM=xcb
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# Prints "milliseconds-until-mapped peak-kB" for one start of the program.
measure() {
    local program=$1 title=$2 start pid peak
    start=$(date +%s%N)
    "$program" >/dev/null 2>>/tmp/startup-errors.txt &
    pid=$!
    until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || { echo "$program ended before showing its window" >&2; exit 1; }
        sleep 0.005
    done
    local mapped=$(date +%s%N)
    peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    kill "$pid"; wait "$pid" 2>/dev/null || true
    echo "$(( (mapped - start) / 1000000 )) $peak"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

: > /tmp/startup-editor.txt
: > /tmp/startup-baseline.txt
for _ in $(seq "$runs"); do
    measure "$build/tavrel-editor" "Tavrel Character Editor" >> /tmp/startup-editor.txt
    measure "$build/bench/startup-baseline" "Tavrel Baseline" >> /tmp/startup-baseline.txt
done

editor_ms=$(cut -d' ' -f1 /tmp/startup-editor.txt | median)
base_ms=$(cut -d' ' -f1 /tmp/startup-baseline.txt | median)
editor_kb=$(cut -d' ' -f2 /tmp/startup-editor.txt | median)
base_kb=$(cut -d' ' -f2 /tmp/startup-baseline.txt | median)
echo "runs each:            $runs"
echo "start-up, median:     editor ${editor_ms} ms, baseline ${base_ms} ms, ratio $(awk "BEGIN {printf \"%.2f\", $editor_ms / $base_ms}")"
echo "peak memory, median:  editor ${editor_kb} kB, baseline ${base_kb} kB, ratio $(awk "BEGIN {printf \"%.2f\", $editor_kb / $base_kb}")"

# Idle with a snapshot loaded, the live view watching it: no timer runs and nothing polls, so
# the editor uses no CPU time at all while nobody writes the file.
snapshot=$(mktemp -d)/idle.zst
head -c 20000 /dev/zero > "$snapshot"
"$build/tavrel-editor" "$snapshot" >/dev/null 2>>/tmp/startup-errors.txt &
pid=$!
until xdotool search --onlyvisible --name "Tavrel Character Editor" >/dev/null 2>&1; do sleep 0.05; done
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep 10
idle=$(( $(ticks) - before ))
kill "$pid"; wait "$pid" 2>/dev/null || true
rm -r "$(dirname "$snapshot")"
echo "idle CPU, 10 s:       editor $idle ticks of $(getconf CLK_TCK) a second"
