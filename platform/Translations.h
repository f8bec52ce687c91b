// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QLocale>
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

// The program's own texts and Qt's (its buttons, dialogs and command line parser) in the
// first of the locale's languages that has a translation. The program has none for English
// or C: its source texts are those. Installed in the application while the result lives.
std::vector<std::unique_ptr<QTranslator>> installTranslations(const QLocale& locale);

// The locale whose language the messages are in. As gettext programs do, the C locale for
// messages (LC_ALL, else LC_MESSAGES, else LANG, set to C or POSIX) means the source texts
// whatever LANGUAGE lists, so that a script that sets LC_ALL=C reads stable English;
// otherwise the user's locale, LANGUAGE's list first.
QLocale messagesLocale();

} // namespace tavrel
