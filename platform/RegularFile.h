#pragma once

#include "Error.h"
#include "FileAccess.h"

#include <QFile>

#include <memory>

namespace tavrel {

// Opens an existing regular file, unbuffered, without ever creating one and without
// blocking on a pipe or device: those are refused before anything is read from them.
Result<std::unique_ptr<QFile>> openRegularFile(const QString& fileName, OpenMode mode);

// The error for a write or close that the operating system refused, in its own words.
Error writeError(const QFile& file);

} // namespace tavrel
