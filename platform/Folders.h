// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tavrel::fs {

// The folders to make for folder to be there, outermost first: those that exists does not
// find, up to the first one it does. Names are taken apart as text alone, so that a name
// whose bytes are not UTF-8 (see PathBytes) stays the name it is.
QStringList missingFolders(const QString& folder,
                           const std::function<bool(const QString&)>& exists);

} // namespace tavrel::fs
