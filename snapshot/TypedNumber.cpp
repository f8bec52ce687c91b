// SPDX-License-Identifier: MIT
#include "snapshot/TypedNumber.h"

#include "platform/Conversions.h"
#include "platform/Translations.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace tavrel {

namespace {

// A byte takes one number with blanks only around it, as the byte conversion reads it; a
// word any text that is its number as a whole, blanks anywhere passed over and the empty
// text 0. Neither takes a text of which only the beginning is a number, nor digits grouped
// by periods.
Result<double> byteNumber(QStringView text) {
    auto whole = wholeNumericValue(text);
    if (!whole.ok()) {
        return whole;
    }
    const auto byte = textToByte(text);
    if (!byte.ok() && byte.error().number == ErrorNumber::TypeMismatch) {
        return byte.error();
    }
    return whole;
}

struct WidthRule {
    int width;
    double highest;
    Result<double> (*number)(QStringView);
};

constexpr std::array<WidthRule, 2> kWidthRules{{
    {1, 255, byteNumber},
    {2, 65535, wholeNumericValue},
}};

const WidthRule& ruleFor(const FieldSpec& field) {
    return *std::find_if(kWidthRules.begin(), kWidthRules.end(),
                         [&](const WidthRule& rule) { return rule.width == field.width; });
}

Result<int> strictValue(const FieldSpec& field, QStringView text) {
    // Anchored at both ends: "$" alone would let a trailing line end through.
    static const QRegularExpression digits(
        QRegularExpression::anchoredPattern(QStringLiteral("\\+?[0-9]+")));
    if (!digits.match(text).hasMatch()) {
        return makeError(ErrorNumber::TypeMismatch, {});
    }
    const QStringView number = text.startsWith(QLatin1Char('+')) ? text.sliced(1) : text;
    bool ok = false;
    const qint64 value = number.toLongLong(&ok);
    if (!ok || value > field.maximum) {
        return makeError(ErrorNumber::Overflow, {});
    }
    return static_cast<int>(value);
}

} // namespace

std::optional<QString> clampedText(QStringView text, int maximum) {
    const double value = NumericValue(text);
    if (value > maximum) {
        return QString::number(maximum);
    }
    if (value < 0) {
        return QStringLiteral("0");
    }
    return std::nullopt;
}

bool isOutOfRange(QStringView text, int maximum) {
    return clampedText(text, maximum).has_value();
}

Result<int> savedValue(const FieldSpec& field, QStringView text) {
    const WidthRule& rule = ruleFor(field);
    const auto number = rule.number(text);
    if (!number.ok()) {
        return number.error();
    }
    const double rounded = roundHalfEven(number.value());
    if (!(rounded >= 0 && rounded <= rule.highest)) {
        return makeError(ErrorNumber::Overflow, {});
    }
    return static_cast<int>(rounded);
}

Result<int> typedValue(const FieldSpec& field, QStringView text, Reading reading) {
    if (reading == Reading::Strict) {
        return strictValue(field, text);
    }
    const std::optional<QString> clamped = clampedText(text, field.maximum);
    return savedValue(field, clamped ? QStringView(*clamped) : text);
}

QString refusalText(const QString& text, ErrorNumber number) {
    return number == ErrorNumber::TypeMismatch
               ? SnapshotText::tr("\"%1\" is not a number.").arg(text)
               : SnapshotText::tr("\"%1\" is too large or below zero.").arg(text);
}

} // namespace tavrel
