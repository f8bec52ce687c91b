// SPDX-License-Identifier: MIT
#include "StartUp.h"

#include "frmEditor.h"

#include <QFileInfo>

namespace tavrel {

namespace {

const char* const kUsage = "Usage: tavrel-editor [SNAPSHOT]\n"
                           "Edits the party statistics in an emulator save state (ZST file).\n"
                           "SNAPSHOT, if given, is loaded at start as File, Load would load it.\n"
                           "\n"
                           "  -h, --help     show this text\n"
                           "  -v, --version  show the version\n";

} // namespace

StartUp parseArguments(const QStringList& arguments) {
    const QString first = arguments.value(0);
    if (arguments.size() == 1 &&
        (first == QLatin1String("--help") || first == QLatin1String("-h"))) {
        return {false, {}, QString::fromLatin1(kUsage), 0};
    }
    if (arguments.size() == 1 &&
        (first == QLatin1String("--version") || first == QLatin1String("-v"))) {
        return {false, {}, QStringLiteral("Tavrel Editor " TAVREL_VERSION "\n"), 0};
    }
    if (arguments.isEmpty()) {
        return {};
    }
    if (arguments.size() == 1 && !first.startsWith(QLatin1Char('-'))) {
        return {true, first, {}, 0};
    }
    const QString problem = arguments.size() > 1 ? QStringLiteral("give at most one snapshot")
                                                 : QStringLiteral("unknown option %1").arg(first);
    return {false,
            {},
            QStringLiteral("tavrel-editor: %1\n").arg(problem) + QString::fromLatin1(kUsage),
            2};
}

std::unique_ptr<frmEditor> startEditor(const StartUp& start) {
    auto window = std::make_unique<frmEditor>();
    window->show();
    if (!start.fileName.isEmpty()) {
        window->LoadFile(QFileInfo(start.fileName).absoluteFilePath());
    }
    return window;
}

} // namespace tavrel
