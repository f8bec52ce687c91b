// SPDX-License-Identifier: MIT
#include "snapshot/Clamp.h"

#include "snapshot/TypedNumber.h"

namespace tavrel {

// Writes only when clampedText returns a text; otherwise setText is never called, so nothing
// re-enters.
void ClampField(TextField& field, int maximum) {
    if (const std::optional<QString> clamped = clampedText(field.text(), maximum)) {
        field.setText(*clamped);
    }
}

} // namespace tavrel
