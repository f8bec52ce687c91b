// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace tavrel {

// How many bytes from the start of a file tell whether it is a compressed archive.
inline constexpr int kSignatureLength = 6;

// The kind of compressed archive a file beginning with head is ("a Zstandard archive"), or
// the empty text when it begins with no archive's signature. A snapshot has no signature of
// its own, but an archive is plainly not one: writing party values into it breaks it.
QString archiveKind(const QByteArray& head);

} // namespace tavrel
