// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"
#include "platform/FileAccess.h"

#include <QFile>

#include <memory>

namespace tavrel {

// Opens an existing regular file, unbuffered, without ever creating one and without
// blocking on a pipe or device: those are refused before anything is read from them.
Result<std::unique_ptr<QFile>> openRegularFile(const QString& fileName, OpenMode mode);

// Creates a new file only this user may read, and opens it. A name already taken, by a
// file or by a link (even one to nothing), is refused: a new file never writes through
// anything that was there.
Result<std::unique_ptr<QFile>> createFile(const QString& fileName);

// The error for a failed call on fileName, from the operating system's error code, with
// what was being done ("cannot write byte 12") before its own words.
Error systemError(const QString& fileName, int code, const QString& doing = {});

} // namespace tavrel
