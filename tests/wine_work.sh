# SPDX-License-Identifier: MIT
# Sourced by the checks that run the Windows programs beside a helper of their own under
# wine, with their arguments: BUILD_DIR HELPER WORK_DIR. Gives build, helper and work, a
# new work folder with its own data folder, and snapshot, 20,000 zero bytes in it, as
# wine names it.
set -euo pipefail
build=$1
helper=$2
work=$3
rm -rf "$work"
mkdir -p "$work/data"
export WINEDEBUG=-all TAVREL_DATA_HOME="Z:$work/data" WINETAVREL_DATA_HOME="Z:$work/data"
snapshot="Z:$work/party.zst"
head -c 20000 /dev/zero >"$work/party.zst"
