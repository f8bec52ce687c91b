// SPDX-License-Identifier: MIT
// ClampField on any text in any field gives exactly the text it must: the maximum in decimal
// for a value above it, "0" for a value below zero, and the text as typed for any other.
#include "platform/Conversions.h"
#include "snapshot/FieldTable.h"
#include "snapshot/FieldTexts.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavrel;
    fuzz::FuzzInput input(data, size);
    const FieldSpec& field = partyFields()[static_cast<std::size_t>(input.byte()) % kFieldCount];
    const QString text = input.rest();
    MemoryFields fields;
    fields.setText(field.controlName(), text);
    const QString shown = fields.text(field.controlName());
    const double typed = NumericValue(text);
    const QString expected = typed > field.maximum ? QString::number(field.maximum)
                             : typed < 0           ? QStringLiteral("0")
                                                   : text;
    if (shown != expected) {
        std::abort();
    }
    return 0;
}
