// SPDX-License-Identifier: MIT
#pragma once

#include "snapshot/FieldTexts.h"

namespace tavrel {

// Keeps a field's value within 0 and maximum: a text whose NumericValue lies above the
// maximum becomes the maximum in decimal, one below zero becomes "0", and any other text is
// left exactly as typed ("007", " 42", "5abc" and the empty text stay). Setting the text
// re-enters through the field's change notification; that nested run finds the value in
// range and changes nothing, so the nesting ends after one level.
void ClampField(TextField& field, int maximum);

} // namespace tavrel
