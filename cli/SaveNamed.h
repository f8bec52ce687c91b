// SPDX-License-Identifier: MIT
#pragma once

#include "cli/Report.h"
#include "platform/FileAccess.h"
#include "snapshot/Process.h"

#include <QTextStream>

#include <functional>
#include <vector>

namespace tavrel::cli {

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
