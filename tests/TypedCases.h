// SPDX-License-Identifier: MIT
#pragma once

#include <QTest>

namespace tavrel::test {

// How a text given for a field is stored, one table for every place that reads one: the
// window as typed (clamping, then Save; Heal when the field is a maximum), tavrel-cli
// --as-typed, and tavrel-cli's strict reading. kRefused: nothing may be stored.
inline constexpr int kRefused = -1;

inline void addTypedCases() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("asTyped");
    QTest::addColumn<int>("strict");
    struct Case {
        const char* name;
        const char* field;
        const char* text;
        int asTyped;
        int strict;
    };
    // p3MaxHP is a word up to 9999, p3MaxMP a word up to 999, p3LVL a byte up to 99.
    const Case cases[] = {
        {"plain", "p3MaxHP", "500", 500, 500},
        {"a plus and leading zeros", "p3LVL", "+007", 7, 7},
        {"at the maximum", "p3MaxMP", "999", 999, 999},
        {"above the maximum", "p3MaxMP", "1000", 999, kRefused},
        {"above a byte's maximum", "p3LVL", "150", 99, kRefused},
        {"below zero", "p3MaxMP", "-5", 0, kRefused},
        {"an exponent", "p3MaxHP", "5e2", 500, kRefused},
        {"a D exponent", "p3MaxHP", "1D3", 1000, kRefused},
        {"a hexadecimal pattern", "p3MaxHP", "&H10", 16, kRefused},
        {"a fraction, half to even", "p3MaxHP", "98.5", 98, kRefused},
        {"a fraction, up", "p3MaxHP", "98.6", 99, kRefused},
        {"blanks inside a word", "p3MaxHP", "1 000", 1000, kRefused},
        {"blanks inside a byte", "p3LVL", "1 2", kRefused, kRefused},
        {"blanks around a byte", "p3LVL", " 42 ", 42, kRefused},
        {"a word left empty", "p3MaxHP", "", 0, kRefused},
        {"a byte left empty", "p3LVL", "", kRefused, kRefused},
        {"a comma", "p3MaxHP", "1,200", kRefused, kRefused},
        {"digits grouped by a period", "p3MaxMP", "1.000", kRefused, kRefused},
        {"letters after the number", "p3LVL", "5abc", kRefused, kRefused},
        {"no number", "p3MaxMP", "abc", kRefused, kRefused},
    };
    for (const Case& each : cases) {
        QTest::newRow(each.name) << QString::fromLatin1(each.field)
                                 << QString::fromLatin1(each.text) << each.asTyped << each.strict;
    }
}

} // namespace tavrel::test
