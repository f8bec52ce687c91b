// SPDX-License-Identifier: MIT
#include "platform/Arguments.h"

#include "platform/Translations.h"

#include <cstdio>

namespace tavrel {

// The byte is read as unsigned, so bytes from 0x80 up take the \xNN form instead of being compared
// as negative; for example, a byte 0xE9 gives "\xE9" and a line feed gives "\x0A", with upper-case
// digits padded to two places.
QString escaped(const QByteArray& bytes) {
    QString text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += byte >= 0x20 && byte < 0x7F
                    ? QString(QLatin1Char(c))
                    : QStringLiteral("\\x%1").arg(QString::number(byte, 16).toUpper(), 2,
                                                  QLatin1Char('0'));
    }
    return text;
}

void tellUnrepresentable(const char* program, const QByteArray& name) {
    const QString text =
        PlatformText::tr("%1: the file name \"%2\" cannot be represented exactly here, so it was "
                         "not opened. Rename the file with letters this system's encoding knows.")
            .arg(QString::fromLocal8Bit(program), escaped(name));
    // The escaped name is plain ASCII, so it survives the local 8-bit encoding unchanged, whatever
    // that encoding is.
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

} // namespace tavrel
