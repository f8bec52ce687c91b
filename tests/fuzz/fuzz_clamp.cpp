// SPDX-License-Identifier: MIT
// ClampField on any text in any field: afterwards the value lies within 0 and the field's
// maximum, and a text that already did is left exactly as it was.
#include "FuzzInput.h"
#include "platform/Conversions.h"
#include "snapshot/FieldTable.h"
#include "snapshot/FieldTexts.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavrel;
    fuzz::FuzzInput input(data, size);
    const FieldSpec& field = partyFields()[static_cast<std::size_t>(input.byte()) % kFieldCount];
    const QString text = input.rest();
    MemoryFields fields;
    fields.setText(field.controlName(), text);
    const QString shown = fields.text(field.controlName());
    const double value = NumericValue(shown);
    if (!(value >= 0 && value <= field.maximum)) {
        std::abort();
    }
    const double typed = NumericValue(text);
    if (typed >= 0 && typed <= field.maximum && shown != text) {
        std::abort();
    }
    return 0;
}
