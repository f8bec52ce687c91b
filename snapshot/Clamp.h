// SPDX-License-Identifier: MIT
#pragma once

#include "snapshot/FieldTexts.h"

namespace tavrel {

// Keeps a field's value within 0 and maximum: puts clampedText in place of the field's
// text where there is one, and leaves the text exactly as typed otherwise. Setting the text
// re-enters through the field's change notification; that nested run finds the value in
// range and changes nothing, so the nesting ends after one level.
void ClampField(TextField& field, int maximum);

} // namespace tavrel
