#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# clang-tidy with the project's .clang-tidy over the source files in the given folders
# (alternatives of a regular expression: "snapshot|cli"): any warning in the project's own
# code fails the test.
set -euo pipefail
source_dir=$1
build_dir=$2
folders=$3
# run-clang-tidy always asks for colours: without them taken out, no warning line would
# begin with the file's name, and the test would pass whatever clang-tidy said.
out=$(run-clang-tidy -quiet -j "$(nproc)" -p "$build_dir" \
      "^$source_dir/($folders)/.*\.cpp$" 2>&1 |
      sed 's/\x1b\[[0-9;]*m//g') || true
warnings=$(grep -E "^$source_dir/[^ ]+:[0-9]+:[0-9]+: (warning|error):" <<<"$out" \
           | grep -v "^$source_dir/build" || true)
if [ -n "$warnings" ]; then
    echo "$warnings"
    exit 1
fi
checked=$(grep -c '^clang-tidy' <<<"$out" || true)
if [ "$checked" -eq 0 ]; then
    echo "clang-tidy checked no file in $folders"
    exit 1
fi
echo "clang-tidy: no warnings in $checked files"
