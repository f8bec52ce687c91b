// SPDX-License-Identifier: MIT
// ClampField on any text in any field gives exactly the text it must: the maximum in decimal
// for a value above it, "0" for a value below zero, and the text as typed for any other. The
// value is read here apart from the code under test, as the rules in Conversions.h say a
// number is read, so that a fault in that code shows as a difference.
#include "snapshot/FieldTable.h"
#include "snapshot/FieldTexts.h"
#include "tests/fuzz/FuzzInput.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// "&H" and "&O" patterns: by hexadecimal digits written (zeros too) or by octal value, up to
// 16 bits are a signed 16-bit number and up to 32 bits a signed 32-bit one; beyond, infinity.
double patternValue(const QString& kind, const QString& digits) {
    const bool hex = kind.compare(QLatin1String("H"), Qt::CaseInsensitive) == 0;
    QString significant = digits;
    while (significant.size() > 1 && significant.front() == QLatin1Char('0')) {
        significant.remove(0, 1);
    }
    bool fits = significant.size() <= 16;
    const quint64 value = fits ? significant.toULongLong(&fits, hex ? 16 : 8) : 0;
    const bool bits16 = hex ? digits.size() <= 4 : fits && value <= 0xFFFFu;
    const bool bits32 = hex ? digits.size() <= 8 : fits && value <= 0xFFFFFFFFu;
    if (bits16) {
        return static_cast<qint16>(static_cast<quint16>(value));
    }
    return bits32 ? static_cast<qint32>(static_cast<quint32>(value)) : kInfinity;
}

// The number the text begins with once blanks, tabs and line feeds are taken out, or 0.
double oracleValue(QString text) {
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\n]"));
    static const QRegularExpression pattern(
        QStringLiteral("^&([hH])([0-9A-Fa-f]+)|^&([oO])([0-7]+)"));
    static const QRegularExpression decimal(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eEdD][+-]?[0-9]+)?"));
    text.remove(blanks);
    if (const auto match = pattern.match(text); match.hasMatch()) {
        const bool hex = !match.captured(1).isEmpty();
        return patternValue(match.captured(hex ? 1 : 3), match.captured(hex ? 2 : 4));
    }
    const auto match = decimal.match(text);
    if (!match.hasMatch()) {
        return 0;
    }
    // strtod rounds as exactly as the rules ask, saturates to infinity and underflows to 0.
    QByteArray number = match.captured(0).toLatin1();
    number.replace('d', 'e').replace('D', 'e');
    return std::strtod(number.constData(), nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavrel;
    fuzz::FuzzInput input(data, size);
    const FieldSpec& field = partyFields()[static_cast<std::size_t>(input.byte()) % kFieldCount];
    const QString text = input.rest();
    MemoryFields fields;
    fields.setText(field.controlName(), text);
    const QString shown = fields.text(field.controlName());
    const double typed = oracleValue(text);
    const QString expected = typed > field.maximum ? QString::number(field.maximum)
                             : typed < 0           ? QStringLiteral("0")
                                                   : text;
    if (shown != expected) {
        std::abort();
    }
    return 0;
}
