# SPDX-License-Identifier: MIT
# Stands in for a check whose tool is not installed, where a check that vanished would pass
# unseen (in CI): it fails, naming the tool.
message(FATAL_ERROR "${TOOL} is not installed, so this check cannot run; "
                    "bash scripts/deps test installs it")
