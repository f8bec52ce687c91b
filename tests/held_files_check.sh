#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Another program holding the editor's files for a moment, under wine, which refuses an
# open, a removal or a rename that a hold shuts out as Windows does: the snapshot held
# sharing nothing for 1.5 s (a save waits it out and saves), for 5 s (the save fails saying
# so, and the file is as it was), held sharing reading only while 30 reverts that write
# nothing run (none refused), each save's record opened by a scanner for 30 ms (ten
# saves all save, no record stays, and the next load tells of no interruption), and by one
# that shares deletion for 200 ms (ten saves, none taken back).
# Usage: held_files_check.sh BUILD_DIR HOLDER WORK_DIR
# shellcheck source=tests/wine_work.sh
source "$(dirname "$0")/wine_work.sh"
holder=$helper
cli() { wine "$build/tavrel-cli.exe" "$@"; }
fail() {
    echo "held_files_check: $*" >&2
    exit 1
}
# Waits until the holder has said word.
heard() { # word file
    for _ in $(seq 1 300); do
        grep -q "$1" "$2" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "the holder never said $1"
}
level() { cli show "$snapshot" | awk '$1 == "1" { print $2 }'; }

cli show "$snapshot" >/dev/null # wine's server runs from here on: starts take 0.4 s

wine "$holder" hold "$snapshot" 1500 >"$work/brief.txt" &
heard held "$work/brief.txt"
cli set "$snapshot" p1LVL=7 || fail "a save beside a hold of 1.5 s failed"
grep -q releasing "$work/brief.txt" || fail "the save ended before the holder let go"
wait
[ "$(level)" = 7 ] || fail "the save beside a hold of 1.5 s did not write p1LVL"
echo "held for 1.5 s: the save waited and saved"

cp "$work/party.zst" "$work/before.zst"
wine "$holder" hold "$snapshot" 5000 >"$work/long.txt" &
heard held "$work/long.txt"
if cli set "$snapshot" p1LVL=9 2>"$work/long.err"; then
    fail "a save beside a hold of 5 s said it saved"
fi
wait
grep -q "more than two seconds" "$work/long.err" || fail "not told why: $(cat "$work/long.err")"
cmp -s "$work/party.zst" "$work/before.zst" || fail "a save that failed changed the file"
echo "held for 5 s: the save failed, saying: $(tail -n 1 "$work/long.err")"
# An emulator that lets others only read its snapshot while it holds it: a save with nothing
# to write reads, and is never refused. A revert of the first save, whose value was changed
# since, leaves it alone and writes nothing.
cli set "$snapshot" p1LVL=8 >/dev/null || fail "the save before the shared hold failed"
wine "$holder" share "$snapshot" 45000 >"$work/shared-read.txt" &
heard held "$work/shared-read.txt"
for _ in $(seq 1 30); do
    cli revert "$snapshot" 1 >/dev/null 2>"$work/shared-read.err" || true
    grep -q "Nothing was put back" "$work/shared-read.err" ||
        fail "a save with nothing to write was refused: $(cat "$work/shared-read.err")"
done
grep -q releasing "$work/shared-read.txt" && fail "the emulator let go before the saves ended"
wait
[ "$(level)" = 8 ] || fail "a revert that had nothing to put back changed p1LVL"
echo "an emulator sharing reading only: 30 reverts with nothing to write, none refused"

wine "$holder" watch "Z:$work/data/tavrel-editor/undo" 30 14 >"$work/scanned.txt" &
heard watching "$work/scanned.txt"
failed=0
for i in $(seq 1 10); do
    cli set "$snapshot" "p1LVL=$i" >/dev/null 2>>"$work/scanned.err" || failed=$((failed + 1))
done
wait
[ "$failed" -eq 0 ] || fail "$failed of 10 saves failed beside a scanner: $(cat "$work/scanned.err")"
records=$(find "$work/data/tavrel-editor/undo" -name '*.undo' | wc -l)
[ "$records" -eq 0 ] || fail "$records records stayed after the saves"
cli show "$snapshot" >/dev/null 2>"$work/show.err"
[ ! -s "$work/show.err" ] || fail "the load after the saves said: $(cat "$work/show.err")"
[ "$(level)" = 10 ] || fail "the last save beside a scanner did not write p1LVL"
read -r _ held < <(tr -d "\r" <"$work/scanned.txt" | tail -n 1)
[ "$held" -ge 5 ] || fail "the scanner held only $held records: it proved nothing"
echo "a scanner held $held records for 30 ms each: 10 saves saved, no record stayed"
# One that shares deletion too keeps a record's name after the save removed it, until it
# lets go: a save that said it saved is never taken back, by its own reload or the next one.
wine "$holder" watch "Z:$work/data/tavrel-editor/undo" 200 25 delete >"$work/shared.txt" &
heard watching "$work/shared.txt"
: >"$work/shared.err"
for i in $(seq 11 20); do
    cli set "$snapshot" "p1LVL=$i" >/dev/null 2>>"$work/shared.err" ||
        fail "a save beside a scanner sharing deletion failed: $(cat "$work/shared.err")"
    [ "$(level)" = "$i" ] || fail "save $i beside a scanner sharing deletion was taken back"
done
wait
! grep -q "interrupted" "$work/shared.err" || fail "a finished save was put back: $(cat "$work/shared.err")"
read -r _ held < <(tr -d "\r" <"$work/shared.txt" | tail -n 1)
[ "$held" -ge 5 ] || fail "the scanner sharing deletion held only $held records: it proved nothing"
records=$(find "$work/data/tavrel-editor/undo" -name '*.undo' | wc -l)
[ "$records" -eq 0 ] || fail "$records records stayed once the scanner sharing deletion let go"
echo "a scanner sharing deletion held $held records for 200 ms each: 10 saves stayed saved"
