// SPDX-License-Identifier: MIT
// Text to byte on any text. For a plain decimal number (an optional sign, digits, and a
// period with digits, blanks around it) it is compared with a reading of its own that never
// goes through floating point: such a text is accepted exactly when it rounds, half to even,
// into 0..255, and then to that value; else it is an overflow. Any other text gives a byte,
// a type mismatch or an overflow, never anything else, and a byte only without blanks inside.
#include "platform/Conversions.h"
#include "tests/fuzz/FuzzInput.h"

#include <QRegularExpression>

#include <cstdlib>
#include <optional>

namespace {

// The value of a plain decimal text rounded half to even, capped at 256 (enough to tell
// "too large"), or nullopt when the text is not plain or has more significant digits than a
// double holds (its rounding is then the double's, not the text's). -1 stands for any
// negative result.
std::optional<int> plainRounded(const QString& text) {
    static const QRegularExpression plain(
        QStringLiteral("^[ \\t\\n]*([+-]?)([0-9]+)(?:\\.([0-9]+))?[ \\t\\n]*$"));
    const auto match = plain.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    QString whole = match.captured(2);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) {
        whole.remove(0, 1);
    }
    int value = whole.size() > 3 ? 256 : std::min(whole.toInt(), 256);
    QString fraction = match.captured(3);
    while (fraction.endsWith(QLatin1Char('0'))) {
        fraction.chop(1);
    }
    if (whole.size() + fraction.size() > 15) {
        return std::nullopt;
    }
    const bool half = fraction == QLatin1String("5");
    const bool aboveHalf = !fraction.isEmpty() && fraction > QLatin1String("5") && !half;
    if ((aboveHalf || (half && value % 2 == 1)) && value < 256) {
        ++value;
    }
    const bool negative = match.captured(1) == QLatin1String("-");
    return negative && value > 0 ? -1 : value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavrel;
    fuzz::FuzzInput input(data, size);
    const QString text = input.rest();
    const auto byte = textToByte(text);
    if (const auto expected = plainRounded(text)) {
        const bool fits = *expected >= 0 && *expected <= 255;
        if (fits != byte.ok() || (fits && byte.value() != *expected) ||
            (!fits && byte.error().number != ErrorNumber::Overflow)) {
            std::abort();
        }
        return 0;
    }
    const QString inner = text.trimmed();
    const bool hasInnerBlank = inner.contains(QLatin1Char(' ')) ||
                               inner.contains(QLatin1Char('\t')) ||
                               inner.contains(QLatin1Char('\n'));
    if (byte.ok() ? hasInnerBlank
                  : byte.error().number != ErrorNumber::TypeMismatch &&
                        byte.error().number != ErrorNumber::Overflow) {
        std::abort();
    }
    return 0;
}
