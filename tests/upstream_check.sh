#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The upstream build stands on its own: the sources without debian/ configure, build the
# programs and install, with the version from project() alone.
set -euo pipefail
source_dir=$1
work=$2
rm -rf "$work"
mkdir -p "$work/source"
for part in CMakeLists.txt LICENSE NEWS.md README.md cmake platform snapshot editor cli \
            resources docs tests bench; do
    cp -r "$source_dir/$part" "$work/source/"
done
# Unoptimised: what is checked is the build system, and the packages' build optimises already.
cmake -S "$work/source" -B "$work/build" -DTAVREL_TESTS=OFF -DTAVREL_BENCH=OFF >"$work/configure.log"
cmake --build "$work/build" -j2 >"$work/build.log"
DESTDIR="$work/installed" cmake --install "$work/build" --prefix /usr >"$work/install.log"
test -x "$work/installed/usr/bin/tavrel-cli"
test -f "$work/installed/usr/share/doc/tavrel-editor/copyright"
version=$(sed -n 's/^project(TavrelEditor VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
"$work/installed/usr/bin/tavrel-cli" --version | grep -qx "tavrel-cli $version"
echo "upstream build without debian/: version $version"
