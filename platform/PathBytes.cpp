// SPDX-License-Identifier: MIT
#include "platform/PathBytes.h"

#include <QDir>

namespace tavrel {

namespace {

constexpr char16_t kEscapeBase = 0xDC00; // U+DC80..U+DCFF carry the bytes 0x80..0xFF

// Whether the unit at i carries a byte: an escape that is no half of a surrogate pair.
bool carriesByte(const QString& path, qsizetype i) {
    const char16_t unit = path[i].unicode();
    const bool escape = unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF;
    return escape && (i == 0 || !path[i - 1].isHighSurrogate());
}

// The length of the valid UTF-8 sequence at i, or 0 where there is none.
qsizetype validSequence(const QByteArray& bytes, qsizetype i) {
    const auto at = [&bytes](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80) {
        return 1;
    }
    const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || i + length > bytes.size()) {
        return 0;
    }
    for (qsizetype k = 1; k < length; ++k) {
        if ((at(i + k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    const unsigned char second = at(i + 1);
    const bool overlong = (lead == 0xE0 && second < 0xA0) || (lead == 0xF0 && second < 0x90);
    const bool surrogate = lead == 0xED && second >= 0xA0;
    const bool beyond = lead == 0xF4 && second >= 0x90;
    return overlong || surrogate || beyond ? 0 : length;
}

} // namespace

QString decodePath(const QByteArray& bytes) {
    QString path;
    qsizetype start = 0; // of the valid run not yet decoded
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype length = validSequence(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        path += QString::fromUtf8(bytes.mid(start, i - start));
        path += QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[i])));
        start = ++i;
    }
    return path + QString::fromUtf8(bytes.mid(start));
}

QByteArray encodePath(const QString& path) {
    QByteArray bytes;
    qsizetype start = 0; // of the text not yet encoded
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (carriesByte(path, i)) {
            bytes += QStringView(path).mid(start, i - start).toUtf8();
            bytes += static_cast<char>(path[i].unicode() - kEscapeBase);
            start = i + 1;
        }
    }
    return bytes + QStringView(path).mid(start).toUtf8();
}

QString shownPath(const QString& path) {
    QString shown;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (carriesByte(path, i)) {
            shown += QStringLiteral("\\x") + QString::number(path[i].unicode() - kEscapeBase, 16)
                                                 .toUpper()
                                                 .rightJustified(2, u'0');
        } else {
            shown += path[i];
        }
    }
    return QDir::toNativeSeparators(shown);
}

} // namespace tavrel
