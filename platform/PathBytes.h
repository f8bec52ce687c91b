// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace tavrel {

// A file name is bytes to the system, and not every name is UTF-8. These carry a name's
// bytes in a QString and back without loss: a byte that is not part of valid UTF-8 becomes
// the code point U+DC80 + byte, a lone surrogate no text holds, so that two names that
// differ in one byte never become one name.
QString decodePath(const QByteArray& bytes);
QByteArray encodePath(const QString& path);

// The name as a person can read it: each byte carried as a lone surrogate shown as \xFF.
QString shownPath(const QString& path);

} // namespace tavrel
