// SPDX-License-Identifier: MIT
#include "cli/Cli.h"
#include "platform/Arguments.h"
#include "platform/Console.h"
#include "platform/DiskFiles.h"
#include "platform/Translations.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[]) {
#ifdef SIGPIPE
    // A closed pipe is an output error to report, not a reason to die without a word.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    const tavrel::ConsoleOutput console;
    QCoreApplication app(argc, argv);
    const auto translations = tavrel::installTranslations(tavrel::messagesLanguages());
    QTextStream out(stdout);
    QTextStream err(stderr);
    const tavrel::Arguments arguments = tavrel::argumentsOf(argc, argv);
    if (!arguments.unrepresentable.isEmpty()) {
        tavrel::tellUnrepresentable("tavrel-cli", arguments.unrepresentable);
        return tavrel::cli::FileError;
    }
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    tavrel::DiskFiles files;
    return tavrel::cli::run(arguments.texts, out, err, files, &in);
}
