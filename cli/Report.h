// SPDX-License-Identifier: MIT
#pragma once

#include "cli/Assignments.h"
#include "cli/Cli.h"
#include "platform/Error.h"
#include "snapshot/Process.h"

#include <QTextStream>

#include <functional>
#include <vector>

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

// Where a saving command tells what it did: each value written on out when verbose,
// everything else on err.
struct Telling {
    bool verbose;
    QTextStream& out;
    QTextStream& err;
};

// A text for a field, as a script names it.
struct NamedText {
    const FieldSpec* field;
    QString text;
};

// The one save of set, copy and heal: loads the snapshot, puts the texts that textsFor gives
// from its stored values into their fields (kept in range as typing would) and saves those
// fields only, so that another field's value stays as stored and another program's save of
// other fields in the meantime is not undone.
int saveNamed(const QString& fileName,
              const std::function<std::vector<NamedText>(const StoredValues&)>& textsFor,
              Telling tell, FileAccess& files);

// A Process for a script: what a load mends is told on err.
Process makeProcess(FileAccess& files, NoScreenPointer& pointer, QTextStream& err);

} // namespace tavrel::cli
