// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FileAccess.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace tavrel {

class frmEditor;

// What the command line asks for: the window, with a snapshot to open or none, or a text to
// print and an exit status, without any window.
struct StartUp {
    bool openWindow = true;
    QString fileName;
    QString message; // to print instead of opening the window
    int exitStatus = 0;
};

// Reads the arguments after the program's name: none, one snapshot, --help or --version.
StartUp parseArguments(const QStringList& arguments);

// The window as the program starts it: shown, with the snapshot loaded as File, Load would
// load it (a failure is reported in a box and leaves the window empty).
std::unique_ptr<frmEditor> startEditor(const StartUp& start, FileAccess& files);

} // namespace tavrel
