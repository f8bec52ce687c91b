#!/bin/bash
# SPDX-License-Identifier: MIT
# The table of saves killed at every step, run with the snapshot and the data folder on the
# file systems that sticks and Windows disks bring, as Linux mounts them through FUSE:
# exFAT through exfat-fuse and NTFS through ntfs-3g. Each gives no birth time and flushes
# through a program of its own, so a save must stay whole there as on ext4.
# Usage: fuse_kills_check.sh TST_CLI
set -euo pipefail
tst_cli=$1

source "$(dirname "$0")/fuse_work.sh"
fuse_needs "mounting exFAT and NTFS images through FUSE" \
    "bash scripts/deps test installs exfat-fuse, exfatprogs and ntfs-3g" \
    mount.exfat-fuse mkfs.exfat ntfs-3g mkntfs losetup

work=$(mktemp -d)
mounts=()
loop=
finish() {
    for mount in "${mounts[@]}"; do fusermount -u "$mount" || true; done
    if [ -n "$loop" ]; then losetup -d "$loop" || true; fi
    rm -rf "$work"
}
trap finish EXIT

# exfat-fuse mounts only a block device, so its image goes through a loop device.
mkdir "$work/exfat" "$work/ntfs"
truncate -s 64M "$work/exfat.img" "$work/ntfs.img"
mkfs.exfat "$work/exfat.img" >/dev/null
loop=$(losetup -f --show "$work/exfat.img" 2>/dev/null) ||
    skip "this machine gives no loop device, which exfat-fuse needs for an image"
mount.exfat-fuse "$loop" "$work/exfat" >/dev/null 2>&1
mounts+=("$work/exfat")
mkntfs -Fq "$work/ntfs.img" >/dev/null 2>&1
ntfs-3g "$work/ntfs.img" "$work/ntfs"
mounts+=("$work/ntfs")

for kind in exfat ntfs; do
    disk=$work/$kind
    [ "$(stat -f -c %T "$disk")" = fuseblk ] || { echo "$kind: $disk is not mounted" >&2; exit 1; }
    mkdir "$disk/tmp"
    TMPDIR=$disk/tmp TAVREL_DATA_HOME=$disk/data QT_QPA_PLATFORM=offscreen \
        "$tst_cli" killedAtEveryStep ||
        { echo "$kind: a save killed on the $kind image was left torn (above)" >&2; exit 1; }
    # The table ran there: its history is on the image, not in a folder elsewhere.
    compgen -G "$disk/data/tavrel-editor/history/*.history" >/dev/null ||
        { echo "$kind: the table left no history on the image" >&2; exit 1; }
    echo "fuse: every killed save on $kind through FUSE is whole after the next load"
done
