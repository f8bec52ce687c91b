// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FileAccess.h"

#include <QString>
#include <QTextStream>

namespace tavrel::cli {

// Lists the snapshot's saves, newest first, each with its number (counted from the
// snapshot's first save, and never changed), as text or JSON.
int history(const QString& fileName, bool json, QTextStream& out, QTextStream& err,
            FileAccess& files);

// Puts back the values from before save number (0: the last) of the snapshot's history,
// as a save of its own. A field changed since that save is left alone and named, unless
// force (and the file is still the one that save wrote). verbose tells each value put back.
int revert(const QString& fileName, int number, bool force, bool verbose, QTextStream& out,
           QTextStream& err, FileAccess& files);

} // namespace tavrel::cli
