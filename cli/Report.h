// SPDX-License-Identifier: MIT
#pragma once

#include "cli/Assignments.h"
#include "cli/Cli.h"
#include "platform/Error.h"
#include "snapshot/Process.h"

#include <QTextStream>

namespace tavrel::cli {

// Tells a mistake in the command line; BadUsage.
int usage(QTextStream& err, const QString& problem);
// Tells what failed and the error; BadValue for a value that cannot be saved, FileError
// for the rest.
int failure(QTextStream& err, const QString& whatFailed, const Error& error);
// Tells why a script's input was refused; BadUsage or BadValue.
int refused(QTextStream& err, const Refusal& refusal);
// Standard output that could not take everything (a full disk, a closed pipe) is a
// failure: a script must not take half a table for the whole. Ok or FileError.
int finish(QTextStream& out, QTextStream& err);
// What a save said besides its success: values not read back, a history not written.
void tellAfterSave(QTextStream& err, const SaveReport& saved);
// Each field the save changed, its value before and after, a line each (--verbose).
void tellWritten(QTextStream& out, const SaveReport& saved);

} // namespace tavrel::cli
