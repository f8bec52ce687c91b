#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a fresh folder and checks it as a desktop would see it: the
# AppStream tree and the desktop entry validate, the snapshot's file type is told apart from
# Zstandard archives, both manual pages render without a warning, and bash completes
# tavrel-cli's commands and field names.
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

complete_words() {
    bash -c 'source /usr/share/bash-completion/bash_completion
             source "$0"
             COMP_WORDS=("${@}"); COMP_CWORD=$(($# - 1))
             COMP_LINE="${*}"; COMP_POINT=${#COMP_LINE}
             _tavrel_cli tavrel-cli; printf "%s\n" "${COMPREPLY[@]}"' \
        "$prefix/share/bash-completion/completions/tavrel-cli" "$@" 2>/dev/null
}
[ "$(complete_words tavrel-cli s | tr '\n' ' ')" = "show set " ]
[ "$(complete_words tavrel-cli set --a | tr '\n' ' ')" = "--as-typed " ]
[ "$(complete_words tavrel-cli set party.zst p2L | tr '\n' ' ')" = "p2LVL= " ]
[ "$(complete_words tavrel-cli set party.zst p4 | wc -l)" = 10 ]
[ "$(complete_words tavrel-cli h | tr '\n' ' ')" = "history " ]
[ "$(complete_words tavrel-cli revert --f | tr '\n' ' ')" = "--force " ]
echo "desktop files, file type, manual pages and completion are right"
