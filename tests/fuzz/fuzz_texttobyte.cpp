// SPDX-License-Identifier: MIT
// Text to byte on any text: a byte exactly when the text is one number whose value rounds,
// half to even, into 0..255, and then that value; otherwise a type mismatch or an overflow.
#include "FuzzInput.h"
#include "platform/Conversions.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavrel;
    fuzz::FuzzInput input(data, size);
    const QString text = input.rest();
    const auto byte = TextToByte(text);
    const double rounded = RoundHalfEven(NumericValue(text));
    const bool hasInnerBlank = text.trimmed().contains(QLatin1Char(' ')) ||
                               text.trimmed().contains(QLatin1Char('\t')) ||
                               text.trimmed().contains(QLatin1Char('\n'));
    if (byte.ok()) {
        // One number: no blank inside it, and the value NumericValue reads, rounded.
        if (hasInnerBlank || rounded != byte.value()) {
            std::abort();
        }
    } else if (byte.error().number == ErrorNumber::Overflow) {
        if (rounded >= 0 && rounded <= 255) {
            std::abort();
        }
    } else if (byte.error().number != ErrorNumber::TypeMismatch) {
        std::abort();
    }
    return 0;
}
