// SPDX-License-Identifier: MIT
#include "platform/Translations.h"

namespace tavrel {

// The user's display languages, as Windows orders them in its settings.
QStringList messagesLanguages() {
    return QLocale::system().uiLanguages();
}

} // namespace tavrel
