// SPDX-License-Identifier: MIT
// What a player is told about a snapshot that can only be read, and what to do about it.
#pragma once

#include "platform/FileAccess.h"

#include <QString>

namespace tavrel {

// Told once a snapshot that can only be read is loaded, before any value is changed in
// vain; empty where it can be written.
QString readOnlyNotice(ReadOnly why, const QString& fileName);

// What to do so that a cut-off save's values can be put back into a snapshot that cannot be
// opened for writing: systemWords are the system's own.
QString readOnlyAdvice(ReadOnly why, const QString& systemWords);

} // namespace tavrel
