// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

#include <memory>
#include <vector>

namespace tavrel {

// Each layer's texts outside its classes are translated in a context of the layer's own, so
// that a translator sees which part of the program says them.
struct PlatformText {
    Q_DECLARE_TR_FUNCTIONS(Platform)
};
struct SnapshotText {
    Q_DECLARE_TR_FUNCTIONS(Snapshot)
};
struct CliText {
    Q_DECLARE_TR_FUNCTIONS(Cli)
};
struct StartUpText {
    Q_DECLARE_TR_FUNCTIONS(StartUp)
};

// The program's own texts and Qt's (its buttons, dialogs and command line parser), each in
// the first of languages (locale names: "de", "de_AT.UTF-8", "en-GB") that it has, as
// gettext looks up each catalogue. English counts among them, as the source texts are
// English; C and POSIX stand for them too. A name the program does not know is passed
// over. Installed in the application while the result lives.
std::vector<std::unique_ptr<QTranslator>> installTranslations(const QStringList& languages);

// The languages the user wants messages in, the most wanted first; none for the source
// texts. Each system says it its own way (one file for each).
QStringList messagesLanguages();

} // namespace tavrel
