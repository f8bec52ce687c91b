// SPDX-License-Identifier: MIT
#include "editor/StartUp.h"
#include "editor/frmEditor.h"
#include "platform/Arguments.h"
#include "platform/Console.h"
#include "platform/DiskFiles.h"
#include "platform/Translations.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

namespace {

// --help, --version, a mistake: told in the user's language, without a display.
int tellWithoutWindow(int argc, char* argv[], const tavrel::Arguments& arguments) {
    const tavrel::ConsoleOutput console;
    const QCoreApplication app(argc, argv);
    const auto translations = tavrel::installTranslations(tavrel::messagesLanguages());
    if (!arguments.unrepresentable.isEmpty()) {
        tavrel::tellUnrepresentable("tavrel-editor", arguments.unrepresentable);
        return 4;
    }
    const tavrel::StartUp start = tavrel::parseArguments(arguments.texts);
    std::fputs(start.message.toLocal8Bit().constData(), start.exitStatus == 0 ? stdout : stderr);
    return start.exitStatus;
}

} // namespace

int main(int argc, char* argv[]) {
    // Read before the application exists: what only prints needs no display.
    const tavrel::Arguments arguments = tavrel::argumentsOf(argc, argv);
    const tavrel::StartUp start = tavrel::parseArguments(arguments.texts);
    if (!arguments.unrepresentable.isEmpty() || !start.openWindow) {
        return tellWithoutWindow(argc, argv, arguments);
    }

    QApplication app(argc, argv); // takes Qt's own options (-style, -platform, ...) out
    QApplication::setApplicationName(QStringLiteral("Tavrel Editor"));
    QApplication::setDesktopFileName(QStringLiteral("org.tavrel.Editor"));
    const auto translations = tavrel::installTranslations(tavrel::messagesLanguages());
    QIcon icon;
    // Small sizes only: every size is sent to the window system when the window opens; the
    // desktop takes larger icons from the installed hicolor theme.
    for (const char* size : {"28x34", "64"}) {
        icon.addFile(QStringLiteral(":/icons/tavrel-editor-%1.png").arg(QLatin1String(size)));
    }
    QApplication::setWindowIcon(icon);
    tavrel::DiskFiles files;
    const auto window = tavrel::startEditor(start, files);
    return QApplication::exec();
}
