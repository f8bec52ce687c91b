#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a fresh folder and checks it as a desktop would see it: the
# AppStream tree and the desktop entry validate, the window's class is the entry's
# StartupWMClass, the snapshot's file type is told apart from
# Zstandard archives, both manual pages render without a warning, and bash, zsh and fish
# complete tavrel-cli's commands and field names.
# Usage: desktop_check.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2
prefix=$work/prefix
rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$prefix" >/dev/null

appstreamcli validate-tree --no-net "$prefix"
desktop-file-validate "$prefix/share/applications/org.tavrel.Editor.desktop"

# Docks and task bars group the window with its launcher by StartupWMClass: the installed
# editor's window has that class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$prefix/share/applications/org.tavrel.Editor.desktop")
[ -n "$wm_class" ] || { echo "the desktop entry has no StartupWMClass" >&2; exit 1; }
# -noreset: a server that resets as its last client leaves refuses one that connects meanwhile.
XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c '"$0" & editor=$!
        for _ in $(seq 100); do
            xdotool search --onlyvisible --class "^$1\$" >/dev/null 2>&1 && found=1 && break
            sleep 0.1
        done
        kill $editor
        [ -n "${found:-}" ]' "$prefix/bin/tavrel-editor" "$wm_class" ||
    { echo "no window of class $wm_class" >&2; exit 1; }
echo "the window's class is the desktop entry's StartupWMClass: $wm_class"

# The file type as an installed system sees it: the system's packages and ours in one merged
# database, nothing else on the search path.
merged=$work/merged
mkdir -p "$merged/mime/packages"
cp /usr/share/mime/packages/*.xml "$prefix"/share/mime/packages/*.xml "$merged/mime/packages/"
update-mime-database "$merged/mime" >/dev/null 2>&1
head -c 12288 /dev/urandom >"$work/party.zst"
head -c 12288 /dev/zero >"$work/zero.zst"
head -c 20000 /dev/urandom >"$work/party.zs3"
echo "an archive" >"$work/archive"
zstd -q -f "$work/archive" -o "$work/archive.zst"
tar -C "$work" -cf "$work/a.tar" archive
zstd -q -f "$work/a.tar" -o "$work/a.tar.zst"
type_of() {
    XDG_DATA_DIRS="$merged" XDG_DATA_HOME="$work/nohome" \
        gio info -a standard::content-type "$1" | sed -n 's/.*content-type: //p'
}
for pair in party.zst:application/x-tavrel-snapshot zero.zst:application/x-tavrel-snapshot \
    party.zs3:application/x-tavrel-snapshot archive.zst:application/zstd \
    a.tar.zst:application/x-zstd-compressed-tar; do
    file=${pair%%:*}
    expected=${pair#*:}
    actual=$(type_of "$work/$file")
    echo "$file: $actual"
    [ "$actual" = "$expected" ] || { echo "expected $expected" >&2; exit 1; }
done

for page in tavrel-editor tavrel-cli; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$page(1): $warnings" >&2; exit 1; }
done

complete_bash() {
    bash -c 'source /usr/share/bash-completion/bash_completion
             source "$0"
             COMP_WORDS=("${@}"); COMP_CWORD=$(($# - 1))
             COMP_LINE="${*}"; COMP_POINT=${#COMP_LINE}
             _tavrel_cli tavrel-cli; printf "%s\n" "${COMPREPLY[@]}"' \
        "$prefix/share/bash-completion/completions/tavrel-cli" "$@" 2>/dev/null
}

# zsh's completion function, with zsh's own calls replaced by ones that print what would be
# offered (the words that begin with what is typed, or "(files)").
zsh -n "$prefix/share/zsh/site-functions/_tavrel-cli"
complete_zsh() {
    zsh -f -c 'compadd() { while [[ $1 != -- ]]; do shift; done; shift
                   local w; for w in "$@"; do [[ $w == ${PREFIX}* ]] && print -r -- $w; done }
               _files() { print -r -- "(files)"; }
               functions[_tavrel_cli]=$(<$0)
               words=("$@"); CURRENT=$#; PREFIX=${words[CURRENT]}
               _tavrel_cli' "$prefix/share/zsh/site-functions/_tavrel-cli" "$@"
}

# fish asks its own completion machinery, with only our file loaded.
complete_fish() {
    fish --no-config -c 'source $argv[1]; complete -C "$argv[2]"' \
        "$prefix/share/fish/vendor_completions.d/tavrel-cli.fish" "$*" | cut -f1
}

# The same words typed complete alike in every shell (in any order).
completes() { # what is offered, as "a b ", then the words typed
    local expected=$1 shell got
    shift
    for shell in bash zsh fish; do
        # A completion function may end in a failed test: what it offered is what counts.
        got=$("complete_$shell" "$@" | LC_ALL=C sort | tr '\n' ' ') || true
        [ "$got" = "$expected" ] || {
            echo "$shell completes '$*' with '$got', not '$expected'" >&2
            exit 1
        }
    done
}
completes "set show " tavrel-cli s
completes "--as-typed " tavrel-cli set --a
completes "p2LVL= " tavrel-cli set party.zst p2L
completes "$(printf 'p4%s= ' AGI ATK BHP CurHP CurMP DEF LVL MaP MaxHP MaxMP)" tavrel-cli set party.zst p4
completes "heal history " tavrel-cli h
completes "--force " tavrel-cli revert --f
completes "--verbose " tavrel-cli heal a.zst --v
completes "diff " tavrel-cli d
completes "copy " tavrel-cli c
completes "--slot " tavrel-cli copy a.zst b.zst --s
completes "1 2 3 4 " tavrel-cli heal a.zst --slot ''
# zsh alone offers files by name, where a JSON document's snapshot goes.
[ "$(complete_zsh tavrel-cli set --json party.zst p | tr '\n' ' ')" = "(files) " ]
echo "desktop files, file type, manual pages and completion (bash, zsh, fish) are right"
