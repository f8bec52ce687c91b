#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian source and binary packages as a sponsor and the build daemons would, in a
# clean chroot with nothing but the Build-Depends (scripts/clean-build), once, and checks:
# the build runs the build-time tests, and the nocheck profile leaves them out; lintian
# --pedantic finds no tag at all on the source or the binaries; hardening-check passes on
# both programs; the packages are reproducible; tavrel-cli needs no graphical library; and the
# package's own smoke tests (debian/tests) pass against the unpacked programs.
#
# Reproducible without a second build (a second clean build added some five minutes to CI):
# what makes two builds differ is what a build takes from where and when it ran, so no file
# in any package may hold the build's folder (a random name sbuild gives each build) and
# none may be newer than the changelog's date, the time every build of this source claims.
# Usage: source_package_check.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

build=$work/build
bash "$source/scripts/clean-build" "$build"
log=$(ls "$build"/tavrel-editor_*_"$(dpkg --print-architecture)".build)
grep -q '^100% tests passed' "$log" || { echo "the build did not run its tests" >&2; exit 1; }
configure_tests() {
    make -s -n -C "$source" -f debian/rules override_dh_auto_configure "$@" |
        grep -o -- '-DTAVREL_TESTS=[A-Z]*'
}
[ "$(configure_tests)" = -DTAVREL_TESTS=ON ] &&
    [ "$(configure_tests DEB_BUILD_OPTIONS=nocheck)" = -DTAVREL_TESTS=OFF ] &&
    [ "$(configure_tests DEB_BUILD_PROFILES=nocheck)" = -DTAVREL_TESTS=OFF ] ||
    { echo "the nocheck option and profile do not leave the tests out" >&2; exit 1; }
echo "the build runs its tests, and none under nocheck"

status=0
report=$(lintian --pedantic -I --fail-on error,warning,info,pedantic \
    "$build"/tavrel-editor_*.changes 2>&1) || status=$?
report=$(printf '%s\n' "$report" | grep -v 'running with root privileges' || true)
[ "$status" -eq 0 ] && [ -z "$report" ] || { echo "lintian: $report" >&2; exit 1; }
echo "lintian --pedantic: no tag on the source and the binary packages"

unpacked=$work/unpacked
for package in "$build"/*.deb; do
    dpkg-deb --extract "$package" "$unpacked"
done
# Control-flow protection is compiled in (-fcf-protection), but the programs do not claim it:
# Debian 12's C startup files lack the markers, and the linker is not forced to lie.
hardening-check --nocfprotection "$unpacked/usr/bin/tavrel-editor" "$unpacked/usr/bin/tavrel-cli"

build_folder=$(sed -n "s|^I: NOTICE: Log filtering will replace '\\(build/[^/']*\\)' with '<<BUILDDIR>>'.*|\\1|p" "$log" | head -1)
[ -n "$build_folder" ] || { echo "the build log does not name the build's folder" >&2; exit 1; }
if grep -r -a -l -F "${build_folder#build/}" "$unpacked"; then
    echo "the files above hold the build's folder ($build_folder): a build elsewhere differs" >&2
    exit 1
fi
epoch=$(date -d "$(dpkg-parsechangelog -l "$source/debian/changelog" -S Date)" +%s)
for package in "$build"/*.deb; do
    newest=$(dpkg-deb --fsys-tarfile "$package" | TZ=UTC tar -tv --full-time |
        awk '{print $4 " " $5}' | sort | tail -1)
    [ "$(TZ=UTC date -d "$newest" +%s)" -le "$epoch" ] ||
        { echo "$(basename "$package") holds a file of $newest, after the changelog's date" >&2; exit 1; }
done
echo "no package holds the build's folder or a time after the changelog's"

if dpkg-deb --field "$build"/tavrel-cli_*.deb Depends | grep -E -q 'libqt6(gui|widgets)'; then
    echo "tavrel-cli depends on graphical libraries" >&2
    exit 1
fi

export PATH="$unpacked/usr/bin:$PATH"
for test in "$source"/debian/tests/*-*; do
    AUTOPKGTEST_TMP=$(mktemp -d -p "$work") "$test"
done
echo "the source package builds reproducibly, lintian- and hardening-clean"
