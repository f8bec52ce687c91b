#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian source and binary packages as a sponsor and the build daemons would, in a
# clean chroot with nothing but the Build-Depends (scripts/clean-build), twice, and checks:
# the first runs the build-time tests and the second (nocheck) does not, lintian --pedantic
# finds no tag at all on the source or the binaries, hardening-check passes on both
# programs, both builds give byte-identical packages, tavrel-cli needs no graphical
# library, and the package's own smoke tests (debian/tests) pass against the unpacked
# programs.
# Usage: source_package_check.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

# The first build runs the package's build-time tests, the second is told not to: the
# packages must come out the same. sbuild builds each in a folder of a random name.
first=$work/first
second=$work/second
bash "$source/scripts/clean-build" "$first"
bash "$source/scripts/clean-build" --nocheck "$second"
grep -q '^100% tests passed' "$first"/tavrel-editor_*.build ||
    { echo "the build did not run its tests" >&2; exit 1; }
if grep -q 'tests passed' "$second"/tavrel-editor_*.build; then
    echo "the nocheck build ran tests" >&2
    exit 1
fi
echo "the build runs its tests, and none under nocheck"

status=0
report=$(lintian --pedantic -I --fail-on error,warning,info,pedantic \
    "$first"/tavrel-editor_*.changes 2>&1) || status=$?
report=$(printf '%s\n' "$report" | grep -v 'running with root privileges' || true)
[ "$status" -eq 0 ] && [ -z "$report" ] || { echo "lintian: $report" >&2; exit 1; }
echo "lintian --pedantic: no tag on the source and the binary packages"

unpacked=$work/unpacked
for package in "$first"/*.deb; do
    dpkg-deb --extract "$package" "$unpacked"
done
# Control-flow protection is compiled in (-fcf-protection), but the programs do not claim it:
# Debian 12's C startup files lack the markers, and the linker is not forced to lie.
hardening-check --nocfprotection "$unpacked/usr/bin/tavrel-editor" "$unpacked/usr/bin/tavrel-cli"

for package in "$first"/*.deb; do
    name=$(basename "$package")
    a=$(sha256sum <"$package" | cut -d' ' -f1)
    b=$(sha256sum <"$second/$name" | cut -d' ' -f1)
    echo "$name: $a $b"
    [ "$a" = "$b" ] || { echo "the two builds of $name differ" >&2; exit 1; }
done

if dpkg-deb --field "$first"/tavrel-cli_*.deb Depends | grep -E -q 'libqt6(gui|widgets)'; then
    echo "tavrel-cli depends on graphical libraries" >&2
    exit 1
fi

export PATH="$unpacked/usr/bin:$PATH"
for test in "$source"/debian/tests/*-*; do
    AUTOPKGTEST_TMP=$(mktemp -d -p "$work") "$test"
done
echo "the source package builds reproducibly, lintian- and hardening-clean"
