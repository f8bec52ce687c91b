# SPDX-License-Identifier: MIT
# What the checks on file systems in user space share, sourced by them: a check this machine
# cannot run is skipped with the reason, never passed.

skip() {
    echo "SKIPPED: $1" >&2
    exit 77
}

# fuse_needs WHAT HINT TOOL...: root to mount, /dev/fuse and each tool, or the check is
# skipped; HINT says how to get the tools.
fuse_needs() {
    local what=$1 hint=$2 tool
    shift 2
    [ "$(id -u)" = 0 ] || skip "$what needs root"
    [ -c /dev/fuse ] || skip "this machine has no /dev/fuse"
    for tool in "$@"; do
        command -v "$tool" >/dev/null || skip "$tool is missing ($hint)"
    done
}
