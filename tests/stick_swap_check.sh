#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two sticks in one drive letter, under wine: a folder with a volume serial of its own
# (wine's .windows-serial) for each, the same snapshot on both. A save on stick A is killed
# half-way, leaving A's snapshot torn and its record kept; stick B in the same letter, whose
# copy has the same rest and every old value, gets nothing of that record and is told it is
# kept; stick A back in the letter gets its old values back.
# Usage: stick_swap_check.sh BUILD_DIR KILLABLE_CLI WORK_DIR
# shellcheck source=tests/wine_work.sh
source "$(dirname "$0")/wine_work.sh"
killable=$helper
fail() {
    echo "stick_swap_check: $*" >&2
    exit 1
}
: "${WINEPREFIX:?is the wine prefix of the tests}"
letter=$WINEPREFIX/dosdevices/s:
[ -e "$letter" ] && fail "drive S: is taken in $WINEPREFIX"
trap 'rm -f "$letter"; wineserver -k 2>/dev/null || true' EXIT
# Wine's server keeps a drive's serial once asked: it is stopped before each swap.
insert() { # folder
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    ln -sfn "$1" "$letter"
}
cli() { wine "$build/tavrel-cli.exe" "$@"; }
mkdir "$work/a" "$work/b"
echo 1111aaaa >"$work/a/.windows-serial"
echo 2222bbbb >"$work/b/.windows-serial"
cp "$work/party.zst" "$work/a/party.zst"
cp "$work/party.zst" "$work/b/party.zst"
cp "$work/party.zst" "$work/before.zst"
stick='S:\party.zst'
assignments=(p1LVL=7 p1ATK=8 p1AGI=9 p1DEF=10 p1MaP=11 p1CurHP=4242)

insert "$work/a"
# The save's steps, counted on a copy as every killed run finds them: it is killed before
# its fourth write into the snapshot, three values written.
cli set "$stick" "${assignments[@]}" >/dev/null || fail "the counting save failed"
cp "$work/before.zst" "$work/a/party.zst"
wine "$killable" set "$stick" "${assignments[@]}" >/dev/null 2>"$work/steps.txt" ||
    fail "the dry run failed: $(tail -n 3 "$work/steps.txt")"
cp "$work/before.zst" "$work/a/party.zst"
step=$(grep '^step: ' "$work/steps.txt" | grep -n '^step: write 4 ' | sed -n 4p | cut -d: -f1)
[ -n "$step" ] || fail "the save made fewer than four writes: $(cat "$work/steps.txt")"
if TAVREL_KILL_AT=$step WINETAVREL_KILL_AT=$step wine "$killable" set "$stick" \
    "${assignments[@]}" >/dev/null 2>"$work/killed.txt"; then
    fail "the save was not killed at step $step"
fi
cmp -s "$work/a/party.zst" "$work/before.zst" && fail "the killed save wrote nothing"
cp "$work/a/party.zst" "$work/torn.zst"

insert "$work/b"
cli show "$stick" >/dev/null 2>"$work/b.txt" || fail "show on stick B failed: $(cat "$work/b.txt")"
cmp -s "$work/b/party.zst" "$work/before.zst" || fail "stick B's copy was written"
grep -q "is kept in" "$work/b.txt" || fail "stick B was not told of the kept record: $(cat "$work/b.txt")"
cmp -s "$work/a/party.zst" "$work/torn.zst" || fail "stick A changed while it was out"
echo "stick B in A's letter: nothing written, told the record is kept"

insert "$work/a"
cli show "$stick" >/dev/null 2>"$work/a.txt" || fail "show on stick A failed: $(cat "$work/a.txt")"
grep -q "were put back" "$work/a.txt" || fail "stick A was not told: $(cat "$work/a.txt")"
cmp -s "$work/a/party.zst" "$work/before.zst" || fail "stick A did not get its old values back"
[ -z "$(ls -A "$work/data/tavrel-editor/undo")" ] || fail "a record was left: $(ls "$work/data/tavrel-editor/undo")"
echo "stick A back: its old values are back, and no record is left"
