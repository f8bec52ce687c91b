// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace tavrel {

// The program's own data folder for the given purpose ("undo"), the same for the window and
// for scripts, under the user's data location; created only when something is written there.
QString dataFolder(const QString& purpose);

// Where the user keeps data: TAVREL_DATA_HOME when set (beside a portable emulator, on a
// stick), else the system's data location, each exactly as the system gives it, so that two
// folders whose names differ in one byte never share the records and histories kept there.
// One file per system.
QString dataHome();

} // namespace tavrel
