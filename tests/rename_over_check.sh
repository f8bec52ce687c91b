#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# An emulator that saves by writing a new file and renaming it over its snapshot, beside the
# editor, under wine, which refuses a rename over a file any handle holds open as Windows
# does. The stand-in renames every 20 ms for 64 s while tavrel-cli.exe sets values 30 times,
# then every 20 to 50 ms for 20 s while the window only watches the snapshot. Every save
# succeeds, and the renames refused stay few: the counts are printed, and the README gives
# them. CTest runs it alone; its bounds leave room for a slow machine.
# Usage: rename_over_check.sh BUILD_DIR STANDIN WORK_DIR
# shellcheck source=tests/wine_work.sh
source "$(dirname "$0")/wine_work.sh"
standin=$helper

# Prints the stand-in's report and fails when more than percent of its renames were refused.
check() { # name report percent
    local report tried refused
    report=$(cat "$2")
    echo "$1: $report"
    read -r _ tried _ refused _ <<<"$report"
    if [ -z "$tried" ] || [ "$tried" -lt 100 ] || [ $((refused * 100)) -gt $((tried * $3)) ]; then
        echo "rename_over_check: $1: more than $3 % of the renames refused, or too few tried" >&2
        return 1
    fi
}

wine "$standin" "$snapshot" 64 20 20 >"$work/sets.txt" &
standing=$!
failed=0
for i in $(seq 1 30); do
    wine "$build/tavrel-cli.exe" set "$snapshot" "p1LVL=$i" "p2CurHP=$((i * 7))" \
        >/dev/null 2>>"$work/sets.err" || failed=$((failed + 1))
    sleep 1.4
done
wait "$standing"
check "30 saves" "$work/sets.txt" 3
if [ "$failed" -ne 0 ]; then
    cat "$work/sets.err" >&2
    echo "rename_over_check: $failed of 30 saves failed" >&2
    exit 1
fi

# The window's load takes its turn on a lock file: with the sets' lock files gone, the first
# one that comes back says the window is up and has the snapshot, and it watches from then.
locks=$work/data/tavrel-editor/locks
rm -rf "$locks"
WINEQT_QPA_PLATFORM=offscreen wine "$build/tavrel-editor.exe" "$snapshot" \
    </dev/null >"$work/window.log" 2>&1 &
window=$!
for _ in $(seq 1200); do
    compgen -G "$locks/*.lock" >/dev/null && break
    kill -0 "$window" 2>/dev/null || break
    sleep 0.1
done
compgen -G "$locks/*.lock" >/dev/null || {
    cat "$work/window.log" >&2
    echo "rename_over_check: the window did not come to load the snapshot in 120 s" >&2
    exit 1
}
wine "$standin" "$snapshot" 20 20 50 >"$work/window.txt"
# Still there after the renames: a window that ended early watched nothing.
kill "$window" 2>/dev/null || {
    cat "$work/window.log" >&2
    echo "rename_over_check: the window ended while the emulator saved" >&2
    exit 1
}
wait "$window" 2>/dev/null || true
check "the window watching" "$work/window.txt" 3
