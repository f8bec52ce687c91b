// SPDX-License-Identifier: MIT
#include "platform/Translations.h"

namespace tavrel {

// As gettext does: the messages' locale is named by LC_ALL, else LC_MESSAGES, else LANG, and
// is C when none is set. The C locale (POSIX is its other name) means the source texts,
// whatever LANGUAGE lists, so that a script that sets LC_ALL=C reads stable English. Any
// other locale, C.UTF-8 among them, gives way to LANGUAGE's list where it is set.
QStringList messagesLanguages() {
    QByteArray locale = "C";
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const QByteArray value = qgetenv(variable); !value.isEmpty()) {
            locale = value;
            break;
        }
    }
    if (locale == "C" || locale == "POSIX") {
        return {};
    }
    const QString listed = qEnvironmentVariable("LANGUAGE");
    return listed.isEmpty() ? QStringList{QString::fromLocal8Bit(locale)}
                            : listed.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

} // namespace tavrel
