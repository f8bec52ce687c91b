// SPDX-License-Identifier: MIT
#include "snapshot/WordCodec.h"

#include "platform/Conversions.h"
#include "platform/Translations.h"

namespace tavrel {

namespace {

// Pads on the left only: "FF" becomes "00FF", and longer text is left unchanged.
QString fourDigits(const QString& hex) {
    return hex.rightJustified(4, QLatin1Char('0'));
}

} // namespace

qint64 HexToUnsigned(QStringView text) {
    QStringView digits = text;
    // "&h" is stripped as well. The digit lookup uses the upper-case character, so lower-case
    // digits count.
    if (digits.size() >= 2 && digits.first(2).compare(u"&H", Qt::CaseInsensitive) == 0) {
        digits = digits.sliced(2);
    }
    if (digits.size() > 8) {
        // For example, "123456789" is read as "23456789".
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

// For example, 0x1234 with width 2 gives 0x34 then 0x12.
QByteArray storedBytes(qint64 value, int width) {
    QByteArray bytes;
    for (int i = 0; i < width; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// Reads from the last byte back, so 0x34 0x12 gives 0x1234.
qint64 storedValue(const QByteArray& bytes) {
    qint64 value = 0;
    for (qsizetype i = bytes.size() - 1; i >= 0; --i) {
        value = value * 256 + static_cast<quint8>(bytes[i]);
    }
    return value;
}

Status PutWord(const OpenFile& file, qint64 offset, double value) {
    if (!fitsWord(value)) {
        return makeError(ErrorNumber::Overflow, SnapshotText::tr("Byte %1").arg(offset + 1),
                         SnapshotText::tr("%1 does not fit in a word (0 to 65535)").arg(value));
    }
    // The word's value by way of its four hexadecimal digits, as the codec reads words.
    const qint64 word = HexToUnsigned(fourDigits(hexText(roundHalfEven(value)).value()));
    const QByteArray bytes = storedBytes(word, 2);
    // If the first write fails, nothing more is written. If the second fails, the low byte is new
    // and the high byte old, a state isOldOrNew still accepts.
    if (Status writing = file.write(offset, bytes.first(1)); writing.failed()) {
        return writing;
    }
    return file.write(offset + 1, bytes.sliced(1, 1));
}

} // namespace tavrel
