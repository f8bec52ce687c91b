// SPDX-License-Identifier: MIT
#include "platform/Translations.h"

#include <QLibraryInfo>

namespace tavrel {

std::vector<std::unique_ptr<QTranslator>> installTranslations(const QLocale& locale) {
    // Ours are built into the programs, so they are found wherever the programs run.
    const QString folders[] = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                               QStringLiteral(":/translations")};
    const QString names[] = {QStringLiteral("qtbase"), QStringLiteral("tavrel")};
    std::vector<std::unique_ptr<QTranslator>> installed;
    for (std::size_t i = 0; i < std::size(names); ++i) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(locale, names[i], QStringLiteral("_"), folders[i]) &&
            QCoreApplication::installTranslator(translator.get())) {
            installed.push_back(std::move(translator));
        }
    }
    return installed;
}

QLocale messagesLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(variable);
        if (value.isEmpty()) {
            continue;
        }
        const bool c = value == "C" || value == "POSIX" || value.startsWith("C.");
        return c ? QLocale::c() : QLocale();
    }
    return QLocale();
}

} // namespace tavrel
