// SPDX-License-Identifier: MIT
// NumericValue on any text: always a number (never NaN), and for texts made only of digits,
// at most one sign, at most one period and blanks, the same as a plain reading.
#include "platform/Conversions.h"
#include "tests/fuzz/FuzzInput.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The plain reading: blanks dropped, a sign only at the start, digits with at most one
// period, stopping at anything else.
bool plainReading(const QString& text, double& value) {
    std::string compact;
    int signs = 0;
    int periods = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == ' ' || u == '\t' || u == '\n') {
            continue;
        }
        if ((u < '0' || u > '9') && u != '+' && u != '-' && u != '.') {
            return false; // not a text this reference reads
        }
        signs += u == '+' || u == '-';
        periods += u == '.';
        compact += static_cast<char>(u);
    }
    if (signs > 1 || periods > 1) {
        return false;
    }
    std::size_t i = 0;
    bool negative = false;
    if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) {
        negative = compact[i] == '-';
        ++i;
    }
    std::string mantissa;
    bool digits = false;
    for (; i < compact.size() &&
           (std::isdigit(static_cast<unsigned char>(compact[i])) || compact[i] == '.');
         ++i) {
        digits = digits || compact[i] != '.';
        mantissa += compact[i];
    }
    value = 0;
    if (digits) {
        const auto result =
            std::from_chars(mantissa.data(), mantissa.data() + mantissa.size(), value);
        if (result.ec == std::errc::result_out_of_range) {
            value = mantissa.find_first_of("123456789") < mantissa.find('.') ? HUGE_VAL : 0.0;
        }
    }
    value = negative ? -value : value;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavrel::fuzz::FuzzInput input(data, size);
    const QString text = input.rest();
    const double value = tavrel::NumericValue(text);
    if (std::isnan(value)) {
        std::abort();
    }
    double expected = 0;
    if (plainReading(text, expected) && value != expected) {
        std::abort();
    }
    return 0;
}
