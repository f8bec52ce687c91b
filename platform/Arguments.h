// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QStringList>

namespace tavrel {

// The arguments after the program's name as text. A file name is passed on only if its
// bytes come back the same through the program's file names: one that cannot be (not valid
// in the system's encoding) would otherwise be turned into another name, perhaps another
// existing file.
struct Arguments {
    QStringList texts;
    QByteArray unrepresentable; // the first argument that cannot be, empty when none
};

Arguments argumentsOf(int argc, const char* const* argv);

// Tells on standard error, before any window or stream exists, that the program did not
// open the file whose name cannot be represented exactly.
void tellUnrepresentable(const char* program, const QByteArray& name);

// Bytes as readable text: printable ASCII as it is, any other byte as \xNN.
QString escaped(const QByteArray& bytes);

} // namespace tavrel
