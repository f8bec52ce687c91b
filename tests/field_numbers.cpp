// SPDX-License-Identifier: MIT
// Prints the numbers only the field table may hold, one a line: every byte position a field
// occupies, every maximum, and the smallest snapshot's length. The invariants check looks
// for them in the rest of the code.
#include "snapshot/FieldTable.h"

#include <cstdio>
#include <set>

int main() {
    std::set<qint64> numbers{tavrel::snapshotMinimumLength()};
    for (const tavrel::FieldSpec& field : tavrel::partyFields()) {
        for (int i = 0; i < field.width; ++i) {
            numbers.insert(field.position + i);
        }
        numbers.insert(field.maximum);
    }
    for (const qint64 number : numbers) {
        std::printf("%lld\n", static_cast<long long>(number));
    }
    return 0;
}
