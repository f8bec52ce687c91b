// SPDX-License-Identifier: MIT
#include "platform/Arguments.h"

#include "platform/Translations.h"

#include <QFile>

#include <cstdio>

namespace tavrel {

Arguments argumentsOf(int argc, const char* const* argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const QByteArray raw(argv[i]);
        const QString text = QFile::decodeName(raw);
        if (QFile::encodeName(text) != raw && arguments.unrepresentable.isEmpty()) {
            arguments.unrepresentable = raw;
        }
        arguments.texts << text;
    }
    return arguments;
}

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
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

} // namespace tavrel
