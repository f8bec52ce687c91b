// SPDX-License-Identifier: MIT
#include "cli/Assignments.h"

#include "platform/Translations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace tavrel::cli {

namespace {

Refusal badUsage(const QString& message) {
    return {false, message};
}

// A JSON value as the text a script would have typed: whole numbers without a point.
std::optional<QString> textOf(const QJsonValue& value) {
    if (value.isString()) {
        return value.toString();
    }
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    if (number == static_cast<double>(static_cast<qint64>(number))) {
        return QString::number(static_cast<qint64>(number));
    }
    return QString::number(number, 'g', 17);
}

std::optional<Refusal> readSlot(const QJsonValue& entry, Assignments& assignments) {
    const QJsonObject object = entry.toObject();
    const int slot = object.value(QStringLiteral("slot")).toInt(0);
    if (!entry.isObject() || slot < 1 || slot > kSlotCount) {
        return badUsage(
            CliText::tr("each entry of \"slots\" needs a \"slot\" from 1 to %1").arg(kSlotCount));
    }
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.key() == QLatin1String("slot")) {
            continue;
        }
        const FieldSpec* field = findField(QStringLiteral("p%1%2").arg(slot).arg(it.key()));
        const auto text = textOf(it.value());
        if (field == nullptr || !text) {
            return badUsage(CliText::tr("slot %1: \"%2\" is not a field key with a number "
                                        "(LVL, CurHP, MaxHP, CurMP, MaxMP, BHP, ATK, AGI, "
                                        "DEF, MaP)")
                                .arg(slot)
                                .arg(it.key()));
        }
        assignments.append({field, *text});
    }
    return std::nullopt;
}

} // namespace

std::variant<Assignments, Refusal> fromArguments(const QStringList& arguments) {
    Assignments assignments;
    for (const QString& argument : arguments) {
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const FieldSpec* field = equals < 0 ? nullptr : findField(argument.left(equals));
        if (field == nullptr) {
            return badUsage(CliText::tr("\"%1\" is not NAME=VALUE with a field name such as "
                                        "p1LVL or p4BHP")
                                .arg(argument));
        }
        assignments.append({field, argument.mid(equals + 1)});
    }
    return assignments;
}

std::variant<Assignments, Refusal> fromJson(const QByteArray& document) {
    QJsonParseError error{};
    const QJsonDocument parsed = QJsonDocument::fromJson(document, &error);
    if (error.error != QJsonParseError::NoError) {
        return badUsage(CliText::tr("the JSON is not valid at character %1: %2")
                            .arg(error.offset)
                            .arg(error.errorString()));
    }
    const QJsonObject top = parsed.object();
    for (auto it = top.constBegin(); it != top.constEnd(); ++it) {
        const bool known = (it.key() == QLatin1String("slots") && it.value().isArray()) ||
                           (it.key() == QLatin1String("over_maximum") && it.value().isArray());
        if (!known) {
            return badUsage(CliText::tr("the JSON has \"%1\"; it takes only \"slots\" (and "
                                        "\"over_maximum\", which it ignores)")
                                .arg(it.key()));
        }
    }
    if (!parsed.isObject() || !top.contains(QStringLiteral("slots"))) {
        return badUsage(CliText::tr("the JSON needs an object with \"slots\", as show "
                                    "--json prints it"));
    }
    Assignments assignments;
    const QJsonArray party = top.value(QStringLiteral("slots")).toArray();
    for (const QJsonValue entry : party) {
        if (auto refused = readSlot(entry, assignments)) {
            return *refused;
        }
    }
    return assignments;
}

std::optional<int> strictValue(const QString& text, int maximum) {
    static const QRegularExpression digits(QStringLiteral("^\\+?[0-9]+$"));
    if (!digits.match(text).hasMatch()) {
        return std::nullopt;
    }
    const QString number = text.startsWith(QLatin1Char('+')) ? text.mid(1) : text;
    bool ok = false;
    const qint64 value = number.toLongLong(&ok);
    if (!ok || value > maximum) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<Refusal> checkStrict(const Assignments& assignments) {
    for (const Assignment& assignment : assignments) {
        if (!strictValue(assignment.text, assignment.field->maximum)) {
            return Refusal{true,
                           CliText::tr("%1 (%2): \"%3\" is not a whole number from 0 "
                                       "to %4. Nothing was written; --as-typed reads "
                                       "values as the editor's window does.")
                               .arg(assignment.field->title(), assignment.field->controlName(),
                                    assignment.text, QString::number(assignment.field->maximum))};
        }
    }
    return std::nullopt;
}

} // namespace tavrel::cli
