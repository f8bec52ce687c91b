// SPDX-License-Identifier: MIT
#include "snapshot/WordCodec.h"

#include "platform/Conversions.h"

namespace tavrel {

namespace {

QString fourDigits(const QString& hex) {
    return hex.rightJustified(4, QLatin1Char('0'));
}

} // namespace

qint64 HexToUnsigned(QStringView text) {
    QStringView digits = text;
    if (digits.size() >= 2 && digits.first(2).compare(u"&H", Qt::CaseInsensitive) == 0) {
        digits = digits.sliced(2);
    }
    if (digits.size() > 8) {
        digits = digits.last(8);
    }
    qint64 result = 0;
    for (const QChar c : digits) {
        const auto digit = QStringView(u"0123456789ABCDEF").indexOf(c.toUpper());
        if (digit < 0) {
            return 0;
        }
        result = result * 16 + digit;
    }
    return result;
}

qint64 WordToUnsigned(qint16 word) {
    return HexToUnsigned(fourDigits(hexText(word)));
}

bool fitsWord(double value) {
    const double rounded = roundHalfEven(value);
    return rounded >= 0 && rounded <= 0xFFFF;
}

Status PutWord(FileAccess& files, int number, qint64 position, double value) {
    if (!fitsWord(value)) {
        return makeError(ErrorNumber::Overflow, QStringLiteral("Byte %1").arg(position),
                         QStringLiteral("%1 does not fit in a word (0 to 65535)").arg(value));
    }
    const QString word = fourDigits(hexText(roundHalfEven(value)).value());
    const auto high = static_cast<quint8>(HexToUnsigned(word.first(2)));
    const auto low = static_cast<quint8>(HexToUnsigned(word.last(2)));
    if (Status failed = files.write(number, position, low)) {
        return failed;
    }
    return files.write(number, position + 1, high);
}

} // namespace tavrel
