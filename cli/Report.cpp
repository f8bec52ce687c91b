// SPDX-License-Identifier: MIT
#include "cli/Report.h"

#include "platform/Translations.h"

#include <algorithm>

namespace tavrel::cli {

int usage(QTextStream& err, const QString& problem) {
    err << "tavrel-cli: " << problem << '\n'
        << CliText::tr("See tavrel-cli --help for how to use it.\n");
    return BadUsage;
}

int failure(QTextStream& err, const QString& whatFailed, const Error& error) {
    err << whatFailed << '\n' << error.text() << '\n';
    const bool badValue =
        error.number == ErrorNumber::TypeMismatch || error.number == ErrorNumber::Overflow;
    return badValue ? BadValue : FileError;
}

int refused(QTextStream& err, const Refusal& refusal) {
    if (!refusal.badValue) {
        return usage(err, refusal.message);
    }
    err << "tavrel-cli: " << refusal.message << '\n';
    return BadValue;
}

// Standard output that could not take everything (a full disk, a closed pipe) is a failure:
// a script must not take half a table for the whole.
int finish(QTextStream& out, QTextStream& err) {
    out.flush();
    if (out.status() != QTextStream::Ok) {
        err << "tavrel-cli: "
            << CliText::tr("the output could not be written (a full disk or a closed pipe?)\n");
        return FileError;
    }
    return Ok;
}

void tellWritten(QTextStream& out, const SaveReport& saved) {
    // In the table's order, slot by slot, as show lists them.
    std::vector<WrittenField> told = saved.written;
    std::sort(told.begin(), told.end(), [](const WrittenField& a, const WrittenField& b) {
        return rowOf(a.field) < rowOf(b.field);
    });
    for (const WrittenField& written : told) {
        if (written.before == written.after) {
            continue; // written again as it was: nothing to tell
        }
        out << written.field.title() << ' ' << written.before << " \u2192 " << written.after
            << '\n';
    }
}

void tellAfterSave(QTextStream& err, const SaveReport& saved) {
    if (saved.outcome == SaveOutcome::SavedNotShown) {
        err << CliText::tr("The values were saved, but reading them back failed.\n")
            << saved.readBack.error().text() << '\n';
    }
    if (saved.history.failed()) {
        err << CliText::tr("The values were saved, but the history could not be written, so "
                           "this save cannot be reverted from it.\n")
            << saved.history.error().text() << '\n';
    }
}

} // namespace tavrel::cli
