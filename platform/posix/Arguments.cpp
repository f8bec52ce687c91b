// SPDX-License-Identifier: MIT
#include "platform/Arguments.h"

#include <QFile>

namespace tavrel {

// Arguments are bytes here, decoded as file names are.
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

} // namespace tavrel
