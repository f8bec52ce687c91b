#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release package as a distribution would (`cpack -G DEB`) and runs lintian on
# it: no error and no warning may be left.
# Usage: package_check.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source=$1
work=$2
rm -rf "$work"
cmake -S "$source" -B "$work" -DCMAKE_BUILD_TYPE=Release -DTAVREL_TESTS=OFF \
    -DTAVREL_BENCH=OFF >/dev/null
cmake --build "$work" -j2 >/dev/null
(cd "$work" && cpack -G DEB >/dev/null 2>&1)
version=$(sed -n 's/^project(TavrelEditor VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
package=$work/tavrel-editor_${version}_$(dpkg --print-architecture).deb
dpkg-deb --info "$package" | sed -n 's/^ \(Depends\|Section\|Homepage\|Maintainer\):/&/p'
dpkg-deb --contents "$package" | grep ' ./usr/share/doc/tavrel-editor/copyright$' >/dev/null
status=0
report=$(lintian --fail-on error,warning "$package" 2>&1) || status=$?
report=$(printf '%s\n' "$report" | grep -v 'running with root privileges' || true)
if [ "$status" -ne 0 ]; then
    echo "lintian: $report" >&2
    exit 1
fi
mkdir -p "$work/unpacked"
dpkg-deb --extract "$package" "$work/unpacked"
for program in tavrel-editor tavrel-cli; do
    if readelf -d "$work/unpacked/usr/bin/$program" | grep -q 'R\(UN\)\?PATH'; then
        echo "$program carries a library path" >&2
        exit 1
    fi
done
echo "$package is lintian-clean"
