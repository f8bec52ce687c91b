// SPDX-License-Identifier: MIT
#include "Cli.h"

#include "Process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavrel::cli {

namespace {

const char* const kUsage =
    "Usage:\n"
    "  tavrel-cli show FILE [--json]\n"
    "      Prints the party's forty values in FILE, a slot a line (as JSON with --json).\n"
    "  tavrel-cli set FILE NAME=VALUE...\n"
    "      Sets fields by name (p1LVL ... p4BHP) and saves them into FILE in place.\n"
    "      Values are read and kept in range as the editor's window does; if any value\n"
    "      cannot be saved, nothing is written.\n"
    "\n"
    "Examples:\n"
    "  tavrel-cli show party.zst --json\n"
    "  tavrel-cli set party.zst p2LVL=42 p3CurHP=300\n"
    "\n"
    "Exit status: 0 done, 2 bad usage, 3 a value that cannot be saved, 4 a file error.\n";

int usage(QTextStream& err, const QString& problem) {
    err << "tavrel-cli: " << problem << "\n\n" << kUsage;
    return BadUsage;
}

int failure(QTextStream& err, const QString& whatFailed, const Error& error) {
    err << whatFailed << '\n' << error.text() << '\n';
    const bool badValue =
        error.number == ErrorNumber::TypeMismatch || error.number == ErrorNumber::Overflow;
    return badValue ? BadValue : FileError;
}

void printTable(const FieldTexts& fields, QTextStream& out) {
    const auto columns = inSlotOrder(std::array{
        FieldKey::LVL, FieldKey::CurHP, FieldKey::MaxHP, FieldKey::CurMP, FieldKey::MaxMP,
        FieldKey::BHP, FieldKey::ATK, FieldKey::AGI, FieldKey::DEF, FieldKey::MaP});
    out << "Slot";
    for (int i = 0; i < kKeyCount; ++i) {
        out << ' ' << columns[static_cast<std::size_t>(i)].keyName().rightJustified(5);
    }
    out << '\n';
    for (std::size_t row = 0; row < columns.size(); ++row) {
        if (row % kKeyCount == 0) {
            out << QString::number(columns[row].slot).leftJustified(4);
        }
        out << ' ' << fields.text(columns[row].controlName()).rightJustified(5);
        if (row % kKeyCount == kKeyCount - 1) {
            out << '\n';
        }
    }
}

void printJson(const FieldTexts& fields, QTextStream& out) {
    QJsonArray party;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        QJsonObject values{{QStringLiteral("slot"), slot}};
        for (const FieldSpec& field : partyFields()) {
            if (field.slot == slot) {
                values.insert(field.keyName(), fields.text(field.controlName()).toInt());
            }
        }
        party.append(values);
    }
    out << QJsonDocument(QJsonObject{{QStringLiteral("slots"), party}})
               .toJson(QJsonDocument::Compact)
        << '\n';
}

int show(const QStringList& arguments, QTextStream& out, QTextStream& err, FileAccess& files) {
    QStringList rest = arguments;
    const bool json = rest.removeAll(QStringLiteral("--json")) > 0;
    if (rest.size() != 1) {
        return usage(err, QStringLiteral("show takes one file"));
    }
    NoScreenPointer pointer;
    MemoryFields fields;
    Process process(files, pointer);
    process.setNotify([&err](const QString& message) { err << message << Qt::endl; });
    if (Status failed = process.LoadSnapshot(fields, rest.constFirst())) {
        return failure(err, QStringLiteral("The snapshot could not be loaded."), *failed);
    }
    json ? printJson(fields, out) : printTable(fields, out);
    return Ok;
}

int set(const QStringList& arguments, QTextStream& err, FileAccess& files) {
    if (arguments.size() < 2) {
        return usage(err, QStringLiteral("set takes a file and at least one NAME=VALUE"));
    }
    const QString& fileName = arguments.constFirst();
    QList<std::pair<QString, QString>> assignments;
    for (const QString& assignment : arguments.mid(1)) {
        const qsizetype equals = assignment.indexOf(QLatin1Char('='));
        const QString name = assignment.left(equals);
        if (equals < 0 || findField(name) == nullptr) {
            return usage(err, QStringLiteral("\"%1\" is not NAME=VALUE with a field name such "
                                             "as p1LVL or p4BHP")
                                  .arg(assignment));
        }
        assignments.append({name, assignment.mid(equals + 1)});
    }
    NoScreenPointer pointer;
    Process process(files, pointer);
    process.setNotify([&err](const QString& message) { err << message << Qt::endl; });
    MemoryFields fields;
    if (Status failed = process.LoadSnapshot(fields, fileName)) {
        return failure(err, QStringLiteral("The snapshot could not be loaded."), *failed);
    }
    FieldRows named;
    for (const auto& [name, value] : assignments) {
        fields.setText(name, value); // kept in range, as typing it would
        named.set(rowOf(*findField(name)));
    }
    // Only the named fields: another field's value stays as stored, and another program's
    // save of other fields in the meantime is not undone.
    const auto saved = process.SaveSnapshot(fields, fileName, {}, named);
    if (!saved.ok()) {
        return failure(err, QStringLiteral("The snapshot was not saved."), saved.error());
    }
    if (saved.value() == SaveOutcome::SavedNotShown) {
        err << "The values were saved, but reading them back failed.\n"
            << process.readBackError()->text() << '\n';
    }
    return Ok;
}

} // namespace

int run(const QStringList& arguments, QTextStream& out, QTextStream& err, FileAccess& files) {
    const QString command = arguments.value(0);
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out << kUsage;
        return Ok;
    }
    if (command == QLatin1String("show")) {
        return show(arguments.mid(1), out, err, files);
    }
    if (command == QLatin1String("set")) {
        return set(arguments.mid(1), err, files);
    }
    return usage(err, command.isEmpty() ? QStringLiteral("no command given")
                                        : QStringLiteral("unknown command \"%1\"").arg(command));
}

} // namespace tavrel::cli
