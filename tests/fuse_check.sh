#!/bin/bash
# SPDX-License-Identifier: MIT
# A snapshot on a file system in user space (a FAT image through fusefat, as sshfs, NTFS
# through ntfs-3g and many sticks are mounted): its identity is asked for with the ioctl
# that FUSE answers with the size the request declares, which once overran the program's
# variable and aborted every load there. Only loads: fusefat misplaces bytes that are
# written one here and one there, so a save there proves nothing of ours.
# Usage: fuse_check.sh TAVREL_CLI
set -euo pipefail
cli=$1

source "$(dirname "$0")/fuse_work.sh"
fuse_needs "mounting a FAT image with fusefat" \
    "bash scripts/deps test installs fusefat and dosfstools" fusefat mkfs.fat

work=$(mktemp -d)
stick=$work/stick
mkdir "$stick"
mounted=false
finish() {
    if $mounted; then fusermount -u "$stick" || true; fi
    rm -rf "$work"
}
trap finish EXIT
mkfs.fat -C "$work/stick.img" 4096 >/dev/null
fusefat -o rw+ "$work/stick.img" "$stick" >/dev/null
mounted=true

# A snapshot whose every byte is 1: each level 1, each word 257.
head -c 20000 /dev/zero | tr '\0' '\1' >"$stick/a.zst"
export TAVREL_DATA_HOME=$work/data
shown=$("$cli" show --json "$stick/a.zst")
grep -q '"LVL":1,' <<<"$shown" && grep -q '"CurHP":257,' <<<"$shown" ||
    { echo "show on the FAT image printed:" >&2; echo "$shown" >&2; exit 1; }
echo "fuse: a snapshot on a FAT image through fusefat loads"
