// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"
#include "snapshot/FieldTable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace tavrel::cli {

// One field and the text a script gives it.
struct Assignment {
    const FieldSpec* field;
    QString text;
};

// Why a script's input was refused: bad usage (exit 2) or a value that cannot be saved
// (exit 3), with a message that names the field and the text.
struct Refusal {
    bool badValue;
    QString message;
};

using Assignments = QList<Assignment>;

// NAME=VALUE arguments ("p2LVL=42") as assignments.
std::variant<Assignments, Refusal> fromArguments(const QStringList& arguments);

// A document of the shape `show --json` prints, any subset of its slots and keys.
std::variant<Assignments, Refusal> fromJson(const QByteArray& document);

// Refuses the first assignment whose text is not a strict value (a whole decimal number, an
// optional "+" and ASCII digits only, from 0 to the field's maximum), so that a typo never
// becomes another value.
std::optional<Refusal> checkStrict(const Assignments& assignments);

} // namespace tavrel::cli
