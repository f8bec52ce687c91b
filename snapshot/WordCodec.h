// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"
#include "platform/FileAccess.h"

#include <QByteArray>
#include <QStringView>

namespace tavrel {

// Hexadecimal digits, with or without "&H", to their unsigned value. Only the last eight
// digits count; a text that is not all hexadecimal digits (blanks included) gives 0.
qint64 HexToUnsigned(QStringView text);

// A word read from a snapshot as a signed 16-bit integer, as its unsigned value 0..65535.
qint64 WordToUnsigned(qint16 word);

// Whether value, rounded half to even, lies within 0..65535.
bool fitsWord(double value);

// The bytes a field of width bytes holds for value: low byte first.
QByteArray storedBytes(qint64 value, int width);
// The value of a field's bytes, low byte first, as an unsigned number.
qint64 storedValue(const QByteArray& bytes);

// Writes value, rounded half to even, as a 16-bit word into the open file: low byte at
// offset, high byte after it, one at a time. A value outside 0..65535 after rounding is an
// Overflow, and nothing is written.
Status PutWord(const OpenFile& file, qint64 offset, double value);

} // namespace tavrel
