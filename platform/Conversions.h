// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"

#include <QString>
#include <QStringView>

namespace tavrel {

// The number with which a text begins, blanks, tabs and line feeds anywhere ignored:
// a decimal number with optional sign, period and E or D exponent, or an "&H"/"&O" pattern
// read as a signed 16-bit (up to 4 hex digits) or 32-bit two's-complement value. A text in
// which no number begins gives 0. A number too large to hold (a huge exponent, a pattern of
// more than 32 bits) gives +/-infinity, so that clamping lowers it to the maximum and a byte
// conversion refuses it as an overflow; a number too small to hold gives 0.
double NumericValue(QStringView text);

// The text as one byte: blanks around it aside, the whole text must be one number as
// NumericValue reads numbers (TypeMismatch otherwise), rounded half to even into 0..255
// (Overflow otherwise). The error has no subject: the caller knows the file or field.
Result<quint8> textToByte(QStringView text);

// The number a whole text stands for, blanks anywhere ignored as NumericValue ignores them;
// the empty text is 0. TypeMismatch when NumericValue would read only the text's beginning
// ("1,000", "12abc", "0x10", "24 and 57"), so that such a text is never taken for 1, 12, 0
// or 24; and for digits grouped by periods ("1.000", "12.500"), a thousands separator in
// many locales, which must be neither 1 nor 1000 without the player saying which.
Result<double> wholeNumericValue(QStringView text);

// Rounds half to even, as every conversion of a fractional value to a whole number here does.
double roundHalfEven(double value);

// Upper-case hexadecimal digits without prefix or leading zeros: a 16-bit integer as its
// two's-complement pattern ("FFFF" for -1); a double rounded half to even and formatted as
// a signed 32-bit integer (Overflow when it does not fit).
QString hexText(qint16 value);
Result<QString> hexText(double value);

} // namespace tavrel
