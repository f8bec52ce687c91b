// SPDX-License-Identifier: MIT
#include "platform/Translations.h"

#include <QLibraryInfo>

namespace tavrel {

namespace {

// A locale name without its character set and modifier: "de_AT.UTF-8@euro" is "de_AT".
QString languageOf(const QString& name) {
    return name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
}

// The source texts' language, or a name for them.
bool isSourceLanguage(const QString& language) {
    return language == QLatin1String("C") || language == QLatin1String("POSIX") ||
           QLocale(language).language() == QLocale::English;
}

// The catalogue name in the first of languages that has it, as gettext looks up each of a
// program's catalogues; none where the source texts come first.
std::unique_ptr<QTranslator> firstOf(const QStringList& languages, const QString& name,
                                     const QString& folder) {
    for (const QString& each : languages) {
        const QString language = languageOf(each);
        if (isSourceLanguage(language)) {
            return nullptr;
        }
        const QLocale locale(language);
        if (locale.language() == QLocale::C) {
            continue; // a name QLocale does not know, which it takes for C
        }
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(locale, name, QStringLiteral("_"), folder)) {
            return translator;
        }
    }
    return nullptr;
}

} // namespace

std::vector<std::unique_ptr<QTranslator>> installTranslations(const QStringList& languages) {
    // Ours are built into the programs, so they are found wherever the programs run.
    std::unique_ptr<QTranslator> catalogues[] = {
        firstOf(languages, QStringLiteral("qtbase"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)),
        firstOf(languages, QStringLiteral("tavrel"), QStringLiteral(":/translations")),
    };
    std::vector<std::unique_ptr<QTranslator>> installed;
    for (auto& each : catalogues) {
        if (each && QCoreApplication::installTranslator(each.get())) {
            installed.push_back(std::move(each));
        }
    }
    return installed;
}

} // namespace tavrel
