// SPDX-License-Identifier: MIT
#include "platform/Conversions.h"
#include "snapshot/Clamp.h"
#include "snapshot/FieldTable.h"
#include "snapshot/FieldTexts.h"
#include "snapshot/SavePlan.h"
#include "snapshot/TypedNumber.h"
#include "tests/Fixtures.h"
#include "tests/TypedCases.h"

#include <QTest>

using namespace tavrel;

namespace {

// A field like the window's: every change notifies at once, and the notification clamps.
class NotifyingField final : public TextField {
public:
    // The maximum given here is the one each change is clamped to; the field starts empty, and
    // nothing is recorded until the first setText.
    explicit NotifyingField(int maximum) : maximum_(maximum) {}
    QString text() const override { return text_; }
    // A text equal to the one held returns at once, recording and clamping nothing. That is where
    // the nesting stops: when ClampField sets a text, this setText runs one level deeper, and it
    // only goes deeper still if the text it is given is not already held.
    void setText(const QString& text) override {
        if (text == text_) {
            return;
        }
        text_ = text;
        // Every text actually held is recorded in order, both the typed ones and the ones
        // ClampField sets from inside, so a clamp shows up as one extra entry.
        shown << text;
        // depth_ counts the setText calls now running, one inside another; deepest keeps the
        // highest count seen. For a text typed past the maximum, the typed text is level 1 and the
        // clamped text set from inside is level 2.
        ++depth_;
        deepest = std::max(deepest, depth_);
        // The clamp runs while depth_ still counts this call, so a setText made by ClampField is
        // counted one level deeper.
        ClampField(*this, maximum_);
        --depth_;
    }
    // Left public so that the tests can read the shown texts and the deepest nesting.
    QStringList shown;
    int deepest = 0;

private:
    int maximum_;
    QString text_;
    int depth_ = 0;
};

} // namespace

class TestClamp : public QObject {
    Q_OBJECT

private slots:
    void clampsBySetting_data();
    void clampsBySetting();
    void typingPastTheMaximum();
    void nestingEndsAfterOneLevel();
    void typedNumbers_data();
    void typedNumbers();
};

// Each row gives a control name, the text set, and the text the field must then hold. From the
// rows, LVL's maximum is 99, CurMP's is 999 and MaxHP's is 9999.
void TestClamp::clampsBySetting_data() {
    QTest::addColumn<QString>("controlName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    const QString lvl = QStringLiteral("p1LVL");
    QTest::newRow("LVL 150") << lvl << "150"
                             << "99";
    QTest::newRow("LVL 99") << lvl << "99"
                            << "99";
    // 99.5 is above 99, so the maximum replaces it. 98.6 is in range, so it stays as typed,
    // decimals and all.
    QTest::newRow("LVL 99.5") << lvl << "99.5"
                              << "99";
    QTest::newRow("LVL 98.6") << lvl << "98.6"
                              << "98.6";
    QTest::newRow("LVL -5") << lvl << "-5"
                            << "0";
    // A text that reads as no number below zero and none above the maximum stays as typed. This
    // holds for a lone sign, letters, an empty text, leading zeros, a trailing "abc" after the
    // number, an exponent and a leading blank.
    QTest::newRow("LVL sign alone") << lvl << "-"
                                    << "-";
    QTest::newRow("LVL abc") << lvl << "abc"
                             << "abc";
    QTest::newRow("LVL empty") << lvl << ""
                               << "";
    QTest::newRow("LVL 007") << lvl << "007"
                             << "007";
    QTest::newRow("LVL 5abc") << lvl << "5abc"
                              << "5abc";
    QTest::newRow("LVL 5e1") << lvl << "5e1"
                             << "5e1";
    QTest::newRow("LVL blank 42") << lvl << " 42"
                                  << " 42";
    // 1e400 is beyond a double and reads as infinity, so it is above any maximum.
    QTest::newRow("LVL huge") << lvl << "1e400"
                              << "99";
    // Nine hex digits are more than 32 bits and read as infinity, so the field shows the maximum.
    QTest::newRow("LVL 9 hex digits") << lvl << "&H123456789"
                                      << "99";

    const QString curMP = QStringLiteral("p3CurMP");
    QTest::newRow("CurMP 1e3") << curMP << "1e3"
                               << "999";
    QTest::newRow("CurMP 998") << curMP << "998"
                               << "998";
    // &H3E7 is 999, exactly the maximum, so it is kept as typed. &H3E8 is 1000 and is lowered to
    // 999.
    QTest::newRow("CurMP &H3E7") << curMP << "&H3E7"
                                 << "&H3E7";
    QTest::newRow("CurMP &H3E8") << curMP << "&H3E8"
                                 << "999";

    const QString maxHP = QStringLiteral("p4MaxHP");
    // Four hex digits are read as a signed 16-bit number, so &HFFFF is -1. That is below zero, so
    // the field shows "0". &H2710 fits in 16 bits as 10000, so it is lowered to 9999.
    QTest::newRow("MaxHP &HFFFF") << maxHP << "&HFFFF"
                                  << "0";
    QTest::newRow("MaxHP &H2710") << maxHP << "&H2710"
                                  << "9999";
    // Blanks are dropped before the text is read. "1 000" reads as 1000 and stays as typed, while
    // "10 000" reads as 10000 and is lowered.
    QTest::newRow("MaxHP 1 000") << maxHP << "1 000"
                                 << "1 000";
    QTest::newRow("MaxHP 10 000") << maxHP << "10 000"
                                  << "9999";
    // The comma ends the number at 9, so the text stays as typed.
    QTest::newRow("MaxHP 9,999") << maxHP << "9,999"
                                 << "9,999";
    // With the blanks dropped, " - 5" reads as -5, so the field shows "0".
    QTest::newRow("MaxHP blank sign") << maxHP << " - 5"
                                      << "0";
    QTest::newRow("MaxHP -1e400") << maxHP << "-1e400"
                                  << "0";
}

// Besides the exact text, every text that is shown must itself read as a value from 0 to the
// field's maximum. This includes texts kept as typed, such as "abc".
void TestClamp::clampsBySetting() {
    QFETCH(QString, controlName);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    MemoryFields fields;
    fields.setText(controlName, text);
    QCOMPARE(fields.text(controlName), shown);
    const double value = NumericValue(fields.text(controlName));
    QVERIFY(value >= 0 && value <= findField(controlName)->maximum);
}

// One character at a time, as typing sets the field. Each prefix is held as typed until "1000"
// passes 999. The clamp inside that last call then adds "999" as a fifth entry.
void TestClamp::typingPastTheMaximum() {
    NotifyingField field(maximumOf(FieldKey::CurMP));
    for (const char* typed : {"1", "10", "100", "1000"}) {
        field.setText(QString::fromLatin1(typed));
    }
    QCOMPARE(field.shown, QStringList({"1", "10", "100", "1000", "999"}));
    QCOMPARE(field.text(), QStringLiteral("999"));
}

// Each of these texts is out of range for a maximum of 99. Each must show exactly the typed text
// and one clamped text, with one nested call and no more.
void TestClamp::nestingEndsAfterOneLevel() {
    for (const char* text : {"150", "-5", "&HFFFF", "1e400"}) {
        NotifyingField field(99);
        field.setText(QString::fromLatin1(text));
        QCOMPARE(field.deepest, 2);
        QCOMPARE(field.shown.size(), 2);
    }
}

// These rows are shared with TestCli::typedNumbers, so the CLI is checked against the same
// expected values.
void TestClamp::typedNumbers_data() {
    test::addTypedCases();
}

// The module's two readings, and Save's plan of a field set as the window sets it.
void TestClamp::typedNumbers() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, asTyped);
    QFETCH(int, strict);
    const FieldSpec& spec = *findField(field);
    // A refused reading compares as -1. Both readings are checked against the row: as typed, as
    // the window reads it, and strict.
    const auto valueOf = [](const Result<int>& value) { return value.ok() ? value.value() : -1; };
    QCOMPARE(valueOf(typedValue(spec, text, Reading::AsTyped)), asTyped);
    QCOMPARE(valueOf(typedValue(spec, text, Reading::Strict)), strict);

    MemoryFields fields;
    // Every other field holds "1", so the plan's only write or refusal can come from the field
    // under test. FieldRows limits the plan to that field's row, and the lambda accepts every
    // field.
    test::fillFields(fields, QStringLiteral("1"));
    fields.setText(field, text);
    FieldRows only;
    only.set(rowOf(spec));
    const SavePlan plan = planWrites(fields, only, [](const FieldSpec&) { return true; });
    // A text the window would refuse leaves no write and exactly one refusal. Any other text gives
    // a first write whose value is the as-typed reading.
    QCOMPARE(plan.writes.empty() ? test::kRefused : plan.writes.front().value, asTyped);
    QCOMPARE(plan.refused.size(), std::size_t(asTyped == test::kRefused ? 1 : 0));
}

QTEST_APPLESS_MAIN(TestClamp)
#include "tst_clamp.moc"
