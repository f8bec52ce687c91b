// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace tavrel {

// The program's own data folder for the given purpose ("undo"), the same for the window and
// for scripts, under the user's data location; created only when something is written there.
QString dataFolder(const QString& purpose);

} // namespace tavrel
