// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"

#include <QStringList>

namespace tavrel::fs {

// The folder operations of DiskFiles, alike on every system (see FileAccess).
Result<QStringList> makeFolder(const QString& folder);
Result<QStringList> namesIn(const QString& folder, const QString& suffix);

} // namespace tavrel::fs
