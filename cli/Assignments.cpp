// SPDX-License-Identifier: MIT
#include "cli/Assignments.h"

#include "platform/Translations.h"
#include "snapshot/TypedNumber.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <cstring>
#include <vector>

namespace tavrel::cli {

namespace {

Refusal badUsage(const QString& message) {
    return {false, message};
}

// A JSON value as the text a script would have typed: whole numbers without a point. A
// number too large for an integer keeps its exponent, which no field takes.
std::optional<QString> textOf(const QJsonValue& value) {
    if (value.isString()) {
        return value.toString();
    }
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    constexpr double kExact = 9007199254740992.0; // 2^53: every whole number below is exact
    if (std::abs(number) < kExact && number == std::trunc(number)) {
        return QString::number(static_cast<qint64>(number));
    }
    return QString::number(number, 'g', 17);
}

// What a text that is refused looks like in the message: a value of megabytes is cut short.
QString quoted(const QString& text) {
    constexpr qsizetype kShown = 40;
    if (text.size() <= kShown) {
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    return CliText::tr("\"%1…\" (%2 characters)").arg(text.left(kShown)).arg(text.size());
}

bool isJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where the JSON string whose opening quote is at quote ends: its closing quote, or the
// document's end when it has none.
qsizetype stringEnd(const QByteArray& document, qsizetype quote) {
    qsizetype i = quote + 1;
    for (; i < document.size() && document[i] != '"'; ++i) {
        i += document[i] == '\\' ? 1 : 0;
    }
    return i;
}

// The parse of a document takes some thirty times its size in small values: one that nests
// deeper, or holds more values, than any document show --json prints is refused before it
// is parsed, so that what reading it takes stays a few times its size.
std::optional<QString> tooLarge(const QByteArray& document) {
    constexpr int kDeepest = 3;       // the document, "slots", a slot
    constexpr int kMostValues = 1024; // show --json prints some 90
    int depth = 0;
    int values = 1;
    for (qsizetype i = 0; i < document.size(); ++i) {
        const char c = document[i];
        if (c == '"') {
            i = stringEnd(document, i);
        } else if (c == '{' || c == '[') {
            if (++depth > kDeepest) {
                return CliText::tr("the JSON nests deeper than show --json prints it");
            }
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',' && ++values > kMostValues) {
            return CliText::tr("the JSON holds more than %1 values; show --json prints far fewer")
                .arg(kMostValues);
        }
    }
    return std::nullopt;
}

// What the JSON parser takes but a script's document must not have, in a valid document: a
// key twice in one object (the parser would keep only its last value, and a typo would pass
// unseen), a number written with a point, an exponent or as -0 (the parser reads 5e1 as 50,
// and 50.0000000000000001 as 50), and anything after the document's end.
std::optional<QString> refusedInText(const QByteArray& document) {
    static const QRegularExpression integer(
        QRegularExpression::anchoredPattern(QStringLiteral("-?(0|[1-9][0-9]*)")));
    std::vector<std::optional<QSet<QString>>> open; // a key set per object, none per array
    bool started = false;
    for (qsizetype i = 0; i < document.size(); ++i) {
        const char c = document[i];
        if (started && open.empty()) {
            if (!isJsonSpace(c)) {
                // Counted as the parser counts, from 0.
                return CliText::tr("the JSON goes on after its end, at character %1").arg(i);
            }
        } else if (c == '{' || c == '[') {
            started = true;
            open.push_back(c == '{' ? std::optional(QSet<QString>()) : std::nullopt);
        } else if ((c == '}' || c == ']') && !open.empty()) {
            open.pop_back();
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            qsizetype end = i + 1;
            while (end < document.size() && std::strchr("+-.eE0123456789", document[end]) &&
                   document[end] != '\0') {
                ++end;
            }
            const QString number = QString::fromLatin1(document.mid(i, end - i));
            if (!integer.match(number).hasMatch() || number == QLatin1String("-0")) {
                return CliText::tr("the JSON has the number %1; it takes whole numbers written "
                                   "as such, without a point or an exponent")
                    .arg(quoted(number));
            }
            i = end - 1;
        } else if (c == '"') {
            const qsizetype start = i;
            i = stringEnd(document, i);
            qsizetype next = i + 1;
            while (next < document.size() && isJsonSpace(document[next])) {
                ++next;
            }
            if (next < document.size() && document[next] == ':' && !open.empty() && open.back()) {
                const QString key =
                    QJsonDocument::fromJson("[" + document.mid(start, i - start + 1) + "]")
                        .array()
                        .at(0)
                        .toString();
                if (open.back()->contains(key)) {
                    return CliText::tr("the JSON has %1 twice in one object; give each key once")
                        .arg(quoted(key));
                }
                open.back()->insert(key);
            }
        }
    }
    return std::nullopt;
}

// The keys of a slot's fields, "LVL, CurHP, ...", in the table's order.
QString keyNames() {
    QStringList keys;
    for (const FieldSpec& field : partyFields()) {
        if (field.slot == 1) {
            keys << field.keyName();
        }
    }
    return keys.join(QStringLiteral(", "));
}

// Why a name given before "=" names no field, and what would: a name differs from a field's
// only in case (names stay exact, so a script's typo shows), a slot that is not there, or
// neither.
QString unknownName(const QString& name) {
    for (const FieldSpec& field : partyFields()) {
        if (field.controlName().compare(name, Qt::CaseInsensitive) == 0) {
            return CliText::tr("%1 is not a field name; did you mean %2? Names are taken as "
                               "written, capitals included")
                .arg(quoted(name), field.controlName());
        }
    }
    static const QRegularExpression slotAndKey(
        QRegularExpression::anchoredPattern(QStringLiteral("p([0-9]+)([A-Za-z]+)")));
    const auto match = slotAndKey.match(name);
    if (match.hasMatch() && findField(QStringLiteral("p1") + match.captured(2)) != nullptr) {
        return CliText::tr("%1 names slot %2, which is not there: the slots are 1 to %3")
            .arg(quoted(name), match.captured(1))
            .arg(kSlotCount);
    }
    return CliText::tr("%1 is not a field name: a name is p, a slot from 1 to %2 and a key "
                       "(%3), such as p1LVL or p4BHP")
        .arg(quoted(name))
        .arg(kSlotCount)
        .arg(keyNames());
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
            return badUsage(CliText::tr("slot %1: %2 is not a field key with a number (%3)")
                                .arg(slot)
                                .arg(quoted(it.key()), keyNames()));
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
        if (equals < 0) {
            return badUsage(CliText::tr("%1 is not NAME=VALUE with a field name such as "
                                        "p1LVL or p4BHP")
                                .arg(quoted(argument)));
        }
        const FieldSpec* field = findField(argument.left(equals));
        if (field == nullptr) {
            return badUsage(unknownName(argument.left(equals)));
        }
        assignments.append({field, argument.mid(equals + 1)});
    }
    return assignments;
}

std::variant<Assignments, Refusal> fromJson(const QByteArray& document) {
    if (const auto refused = tooLarge(document)) {
        return badUsage(*refused);
    }
    QJsonParseError error{};
    const QJsonDocument parsed = QJsonDocument::fromJson(document, &error);
    if (error.error != QJsonParseError::NoError) {
        return badUsage(CliText::tr("the JSON is not valid at character %1: %2")
                            .arg(error.offset)
                            .arg(error.errorString()));
    }
    if (const auto refused = refusedInText(document)) {
        return badUsage(*refused);
    }
    const QJsonObject top = parsed.object();
    for (auto it = top.constBegin(); it != top.constEnd(); ++it) {
        const bool known = (it.key() == QLatin1String("slots") && it.value().isArray()) ||
                           (it.key() == QLatin1String("over_maximum") && it.value().isArray());
        if (!known) {
            return badUsage(CliText::tr("the JSON has %1; it takes only \"slots\" (and "
                                        "\"over_maximum\", which it ignores)")
                                .arg(quoted(it.key())));
        }
    }
    if (!parsed.isObject() || !top.contains(QStringLiteral("slots"))) {
        return badUsage(CliText::tr("the JSON needs an object with \"slots\", as show "
                                    "--json prints it"));
    }
    Assignments assignments;
    const QJsonArray party = top.value(QStringLiteral("slots")).toArray();
    QSet<int> listed;
    for (const QJsonValue entry : party) {
        if (auto refused = readSlot(entry, assignments)) {
            return *refused;
        }
        const int slot = entry.toObject().value(QStringLiteral("slot")).toInt();
        if (listed.contains(slot)) {
            return badUsage(
                CliText::tr("the JSON lists slot %1 twice; give each slot once").arg(slot));
        }
        listed.insert(slot);
    }
    return assignments;
}

std::optional<Refusal> checkStrict(const Assignments& assignments) {
    QSet<const FieldSpec*> named;
    for (const Assignment& assignment : assignments) {
        if (named.contains(assignment.field)) {
            return Refusal{false, CliText::tr("%1 is given twice; give each field once")
                                      .arg(assignment.field->controlName())};
        }
        named.insert(assignment.field);
    }
    for (const Assignment& assignment : assignments) {
        if (!typedValue(*assignment.field, assignment.text, Reading::Strict).ok()) {
            return Refusal{true, CliText::tr("%1 (%2): %3 is not a whole number from 0 "
                                             "to %4. Nothing was written; --as-typed reads "
                                             "values as the editor's window does.")
                                     .arg(assignment.field->title(),
                                          assignment.field->controlName(), quoted(assignment.text),
                                          QString::number(assignment.field->maximum))};
        }
    }
    return std::nullopt;
}

} // namespace tavrel::cli
