// SPDX-License-Identifier: MIT
#include "platform/Conversions.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tavrel {

namespace {

struct Scan {
    double value = 0;
    qsizetype length = 0; // 0 when no number begins
};

constexpr double kInfinity = std::numeric_limits<double>::infinity();

bool isDecimalDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int digitValue(QChar c, int radix) {
    const char16_t u = c.unicode();
    int digit = -1;
    if (u >= u'0' && u <= u'9') {
        digit = u - u'0';
    } else if (u >= u'a' && u <= u'f') {
        digit = u - u'a' + 10;
    } else if (u >= u'A' && u <= u'F') {
        digit = u - u'A' + 10;
    }
    return digit < radix ? digit : -1;
}

// "&H" and "&O" patterns: up to 16 bits are a signed 16-bit value, up to 32 bits a signed
// 32-bit value; for hexadecimal the number of digits decides, as "&H0FFFF" is 65535.
Scan scanPattern(QStringView s) {
    const int radix = s[1].toUpper() == QLatin1Char('H') ? 16 : 8;
    qsizetype n = 0;
    quint64 acc = 0;
    while (2 + n < s.size() && digitValue(s[2 + n], radix) >= 0) {
        if (acc <= 0xFFFFFFFFu) {
            acc = acc * radix + digitValue(s[2 + n], radix);
        }
        ++n;
    }
    if (n == 0) {
        return {};
    }
    const bool fits16 = radix == 16 ? n <= 4 : acc <= 0xFFFFu;
    const bool fits32 = radix == 16 ? n <= 8 : acc <= 0xFFFFFFFFu;
    double value = kInfinity;
    if (fits16) {
        value = static_cast<qint16>(static_cast<quint16>(acc));
    } else if (fits32) {
        value = static_cast<qint32>(static_cast<quint32>(acc));
    }
    return {value, 2 + n};
}

// Decimal exponent of the leading digit plus the written exponent, saturated: tells a
// result that is out of range because it is huge from one that is out of range because tiny.
long magnitude(const std::string& mantissa, long exponent) {
    auto point = mantissa.find('.');
    if (point == std::string::npos) {
        point = mantissa.size();
    }
    const auto first = mantissa.find_first_not_of("0.");
    if (first == std::string::npos) {
        return std::numeric_limits<long>::min();
    }
    const long lead =
        first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
    return lead + exponent;
}

// The exponent's value, saturated far beyond the range of a double.
long writtenExponent(const std::string& exponent) {
    const auto first = exponent.find_first_not_of("e+-0");
    if (first == std::string::npos) {
        return 0;
    }
    const std::string digits = exponent.substr(first);
    const long value = digits.size() > 9 ? 999999999L : std::stol(digits);
    return exponent.find('-') != std::string::npos ? -value : value;
}

Scan scanDecimal(QStringView s) {
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }
    std::string mantissa;
    qsizetype digits = 0;
    for (; i < s.size() && isDecimalDigit(s[i]); ++i, ++digits) {
        mantissa += static_cast<char>(s[i].unicode());
    }
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        mantissa += '.';
        for (++i; i < s.size() && isDecimalDigit(s[i]); ++i, ++digits) {
            mantissa += static_cast<char>(s[i].unicode());
        }
    }
    if (digits == 0) {
        return {};
    }
    std::string exponent;
    if (i < s.size() && QStringView(u"eEdD").contains(s[i])) {
        qsizetype j = i + 1;
        std::string candidate = "e";
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) {
            candidate += static_cast<char>(s[j].unicode());
            ++j;
        }
        const qsizetype firstDigit = j;
        for (; j < s.size() && isDecimalDigit(s[j]); ++j) {
            candidate += static_cast<char>(s[j].unicode());
        }
        if (j > firstDigit) {
            exponent = candidate;
            i = j;
        }
    }
    const std::string number = mantissa + exponent;
    double value = 0;
    const auto parsed = std::from_chars(number.data(), number.data() + number.size(), value);
    if (parsed.ec == std::errc::result_out_of_range) {
        value = magnitude(mantissa, writtenExponent(exponent)) > 0 ? kInfinity : 0.0;
    }
    return {negative ? -value : value, i};
}

Scan scanNumber(QStringView s) {
    if (s.size() >= 2 && s[0] == QLatin1Char('&') && QStringView(u"hHoO").contains(s[1])) {
        return scanPattern(s);
    }
    return scanDecimal(s);
}

// The blanks a number may have around it, and NumericValue passes over anywhere.
bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

// The text without the blanks NumericValue passes over.
QString compacted(QStringView text) {
    QString compact;
    compact.reserve(text.size());
    for (const QChar c : text) {
        if (!isBlank(c)) {
            compact += c;
        }
    }
    return compact;
}

// Digits, then one or more groups of a period and exactly three digits: "1.000", "12.500".
bool looksGrouped(const QString& number) {
    static const QRegularExpression grouped(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]{3})+$"));
    return grouped.match(number).hasMatch();
}

} // namespace

double NumericValue(QStringView text) {
    return scanNumber(compacted(text)).value;
}

Result<double> wholeNumericValue(QStringView text) {
    const QString compact = compacted(text);
    if (compact.isEmpty()) {
        return 0.0;
    }
    const Scan scan = scanNumber(compact);
    if (scan.length != compact.size() || looksGrouped(compact)) {
        return makeError(ErrorNumber::TypeMismatch, {});
    }
    return scan.value;
}

double roundHalfEven(double value) {
    // rint rounds in the current mode, which nothing here changes from to-nearest-even.
    return std::rint(value);
}

Result<quint8> textToByte(QStringView text) {
    // Only the blanks NumericValue passes over may stand around the number, so that a text
    // converts to the value the field's clamping saw in it.
    QStringView trimmed = text;
    while (!trimmed.isEmpty() && isBlank(trimmed.front())) {
        trimmed = trimmed.sliced(1);
    }
    while (!trimmed.isEmpty() && isBlank(trimmed.back())) {
        trimmed.chop(1);
    }
    const Scan scan = scanNumber(trimmed);
    if (scan.length == 0 || scan.length != trimmed.size()) {
        return makeError(ErrorNumber::TypeMismatch, {});
    }
    const double rounded = roundHalfEven(scan.value);
    if (!(rounded >= 0 && rounded <= 255)) {
        return makeError(ErrorNumber::Overflow, {});
    }
    return static_cast<quint8>(rounded);
}

QString hexText(qint16 value) {
    return QString::number(static_cast<quint16>(value), 16).toUpper();
}

Result<QString> hexText(double value) {
    const double rounded = roundHalfEven(value);
    if (!(rounded >= std::numeric_limits<qint32>::min() &&
          rounded <= std::numeric_limits<qint32>::max())) {
        return makeError(ErrorNumber::Overflow, {});
    }
    const auto pattern = static_cast<quint32>(static_cast<qint32>(rounded));
    return QString::number(pattern, 16).toUpper();
}

} // namespace tavrel
