// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FileAccess.h"

#include <QIODevice>
#include <QStringList>
#include <QTextStream>

namespace tavrel::cli {

// Exit statuses, distinct for each kind of failure so that scripts can tell them apart.
enum Exit { Ok = 0, BadUsage = 2, BadValue = 3, FileError = 4 };

// Runs "show" or "set" with the arguments after the program's name on files; writes results
// to out and errors, in the window's words, to err. in is read for "set --json -".
int run(const QStringList& arguments, QTextStream& out, QTextStream& err, FileAccess& files,
        QIODevice* in = nullptr);

} // namespace tavrel::cli
