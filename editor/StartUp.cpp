// SPDX-License-Identifier: MIT
#include "editor/StartUp.h"

#include "editor/frmEditor.h"
#include "platform/Translations.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QWindow>

namespace tavrel {

namespace {

const char* const kUsage = QT_TRANSLATE_NOOP(
    "StartUp", "Usage: tavrel-editor [OPTION]... [--] [SNAPSHOT]\n"
               "Edits the party statistics in an emulator save state (ZST file).\n"
               "SNAPSHOT, if given, is loaded at start as File, Load would load it.\n"
               "\n"
               "  -h, --help     show this text\n"
               "  -v, --version  show the version\n"
               "  --             ends the options: a SNAPSHOT named -x.zst comes after it\n"
               "\n"
               "Qt's standard options work too, among them -style NAME, -platform NAME, -reverse,\n"
               "-stylesheet FILE and -qwindowgeometry GEOMETRY.\n");

// The options every Qt program takes; QApplication acts on them, so they are only passed
// over here. Those with a value take the next argument (or "=value").
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},      {"platformpluginpath", true},
    {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true},
    {"qwindowicon", true},   {"qwindowtitle", true},
    {"reverse", false},      {"session", true},
    {"style", true},         {"stylesheet", true},
    {"widgetcount", false},  {"display", true},
    {"geometry", true},      {"name", true},
    {"title", true},         {"visual", true},
    {"fontengine", true},    {"dialogs", true},
    {"nograb", false},       {"dograb", false},
    {"sync", false},         {"ncols", true},
    {"cmap", false},         {"im", true},
    {"inputstyle", true},
};

// Returns once the desktop shows the window (or after two seconds, if it never says so).
void waitUntilShown(QWidget& window) {
    QWindow* handle = window.windowHandle();
    if (handle == nullptr || handle->isExposed()) {
        return;
    }
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (handle->isExposed()) {
            loop.quit();
        }
    });
    poll.start(10);
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
}

StartUp stop(const QString& problem) {
    return {false,
            {},
            StartUpText::tr("tavrel-editor: %1\nSee tavrel-editor --help for how to use it.\n")
                .arg(problem),
            2};
}

} // namespace

StartUp parseArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    // "-style fusion" is one option with a value, as Qt reads it, not -s -t -y -l -e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({help, version});
    for (const QtOption& option : kQtOptions) {
        parser.addOption(option.takesValue ? QCommandLineOption(QString::fromLatin1(option.name),
                                                                QString(), QStringLiteral("value"))
                                           : QCommandLineOption(QString::fromLatin1(option.name)));
    }
    const bool parsed = parser.parse(QStringList{QStringLiteral("tavrel-editor")} + arguments);
    if (parser.isSet(help)) {
        return {false, {}, StartUpText::tr(kUsage), 0};
    }
    if (parser.isSet(version)) {
        return {false, {}, QStringLiteral("Tavrel Editor " TAVREL_VERSION "\n"), 0};
    }
    if (!parsed) {
        return stop(parser.errorText());
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        return stop(StartUpText::tr("give at most one snapshot"));
    }
    return {true, files.value(0), {}, 0};
}

std::unique_ptr<frmEditor> startEditor(const StartUp& start, FileAccess& files) {
    auto window = std::make_unique<frmEditor>(files);
    window->show();
    if (!start.fileName.isEmpty()) {
        // A box the load shows (a refused file, lowered values) opens over its window only
        // once the desktop has placed that; before, it would open in the screen's corner.
        waitUntilShown(*window);
        window->loadFile(QFileInfo(start.fileName).absoluteFilePath());
    }
    return window;
}

} // namespace tavrel
