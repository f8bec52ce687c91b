#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows program as a player meets it, under wine on a virtual display with Qt's
# windows platform (not the offscreen one the other tests use) and the windowsvista style:
# its window appears and loads the snapshot it is given, a file too short to be one brings a
# box beside the window, and a value typed into the field with the focus and saved with Ctrl+S is in
# the file, as tavrel-cli.exe reads it back.
# In a wine prefix of its own, whose desktop is on this virtual display and whose processes
# end with it, so that the tests beside it, on the offscreen platform, are left alone.
# Usage: windows_window_check.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2
# -noreset: the server resets each time its last client leaves, and a client that connects
# during the reset is refused; the polls below come and go while the editor connects.
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" "$@"
fi
rm -rf "$work"
mkdir -p "$work/data"
export WINEPREFIX=$work/wine WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init >/dev/null 2>&1
trap 'wineserver -k 2>/dev/null || true' EXIT
export WINETAVREL_DATA_HOME="Z:$work/data" TAVREL_DATA_HOME="Z:$work/data"
export WINEQT_QPA_PLATFORM=windows
unset QT_QPA_PLATFORM WINEQT_QPA_FONTDIR
head -c 20000 /dev/zero >"$work/party.zst"
printf 'too short' >"$work/short.zst"

shown() { # how many of the editor's windows (its own, a box) are on the screen
    xdotool search --onlyvisible --name '^Tavrel (Character |Chara )?Editor' 2>/dev/null | wc -l
}
wait_for() { # waits at most 60 s (wine starts slowly) until shown says $1
    local waited=0
    while [ "$(shown)" -ne "$1" ] && [ "$waited" -lt 600 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
}
start() {
    wine "$build/tavrel-editor.exe" "Z:$1" </dev/null >>"$work/wine.log" 2>&1 &
    editor=$!
}
stop() {
    kill "$editor" 2>/dev/null || true
    { wait "$editor"; } 2>/dev/null || true
}

start "$work/short.zst"
wait_for 2
count=$(shown)
stop
[ "$count" -eq 2 ] || { echo "a short file: $count windows, not the window and a box" >&2; exit 1; }

start "$work/party.zst"
wait_for 1
sleep 2
[ "$(shown)" -eq 1 ] || { echo "a good snapshot: $(shown) windows, not the window alone" >&2; exit 1; }
window=$(xdotool search --onlyvisible --name '^Tavrel Character Editor$' | head -1)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key --window "$window" ctrl+a && xdotool type --window "$window" 42
xdotool key --window "$window" ctrl+s
wait_for 2
stop
json=$(wine "$build/tavrel-cli.exe" show --json "Z:$work/party.zst" 2>>"$work/wine.log" | tr -d '\r')
grep -q ':42[,}]' <<<"$json" || { echo "the value typed into the first field was not saved: $json" >&2; exit 1; }
echo "the window under wine's windows platform appears, warns of a short file and saves"
