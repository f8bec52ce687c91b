// SPDX-License-Identifier: MIT
#include "snapshot/FieldTable.h"

#include <QDebug>
#include <QFile>
#include <QSet>
#include <QTest>

using namespace tavrel;

// Each slot checks the field table from its own side: the literal positions, names and lookup,
// byte overlap, the load and save orders, the snapshot's length, and the README.
class TestFieldTable : public QObject {
    Q_OBJECT

private slots:
    void positions_data();
    void positions();
    void controlNamesAreDistinctAndFound();
    void fieldsNeverOverlap();
    void ordersVisitEveryFieldOnce();
    void minimumLength();
    void readmeTellsEveryOffset();
};

// The forty positions written out, as a reference independent of how the table is built.
void TestFieldTable::positions_data() {
    QTest::addColumn<QString>("controlName");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("maximum");

    // One row per key, with the positions it has in slots 1 to 4; the width and the maximum are
    // the same in every slot.
    struct Row {
        const char* key;
        std::array<int, 4> positions;
        int width;
        int maximum;
    };
    const Row rows[] = {
        {"LVL", {4374, 4454, 4534, 4614}, 1, 99},
        {"CurHP", {4378, 4458, 4538, 4618}, 2, 9999},
        {"MaxHP", {4380, 4460, 4540, 4620}, 2, 9999},
        {"CurMP", {4382, 4462, 4542, 4622}, 2, 999},
        {"MaxMP", {4384, 4464, 4544, 4624}, 2, 999},
        {"ATK", {4408, 4488, 4568, 4648}, 1, 99},
        {"AGI", {4409, 4489, 4569, 4649}, 1, 99},
        {"DEF", {4410, 4490, 4570, 4650}, 1, 99},
        {"MaP", {4411, 4491, 4571, 4651}, 1, 99},
        {"BHP", {11290, 11418, 11546, 11674}, 2, 9999},
    };
    for (const Row& row : rows) {
        for (int slot = 1; slot <= 4; ++slot) {
            // The control name is "p", then the slot, then the key: the CurHP row in slot 3 makes
            // "p3CurHP", expected at 4538.
            const QString name = QStringLiteral("p%1%2").arg(slot).arg(QLatin1String(row.key));
            QTest::newRow(qPrintable(name))
                << name << row.positions[slot - 1] << row.width << row.maximum;
        }
    }
}

void TestFieldTable::positions() {
    QFETCH(QString, controlName);
    QFETCH(int, position);
    QFETCH(int, width);
    QFETCH(int, maximum);
    // findField gives nullptr for a name the table lacks, so this is checked before any
    // dereference.
    const FieldSpec* field = findField(controlName);
    QVERIFY(field != nullptr);
    QCOMPARE(field->position, position);
    QCOMPARE(field->width, width);
    QCOMPARE(field->maximum, maximum);
    QCOMPARE(maximumOf(field->key), maximum);
    // Compared by address: fieldAt must hand back the table's own entry, not an equal copy.
    QCOMPARE(&fieldAt(field->slot, field->key), field);
}

void TestFieldTable::controlNamesAreDistinctAndFound() {
    QSet<QString> names;
    for (const FieldSpec& field : partyFields()) {
        names.insert(field.controlName());
    }
    QCOMPARE(names.size(), kFieldCount);
    // Lookup takes only slots 1 to 4, and it is case-sensitive.
    QVERIFY(findField(u"p5LVL") == nullptr);
    QVERIFY(findField(u"p1lvl") == nullptr);
    QCOMPARE(fieldAt(2, FieldKey::CurHP).title(), QStringLiteral("Chara in Slot 2: HP current"));
}

void TestFieldTable::fieldsNeverOverlap() {
    QSet<int> bytes;
    for (const FieldSpec& field : partyFields()) {
        for (int i = 0; i < field.width; ++i) {
            QVERIFY2(!bytes.contains(field.position + i), qPrintable(field.controlName()));
            bytes.insert(field.position + i);
        }
    }
    // Each slot has five one-byte fields (LVL, ATK, AGI, DEF, MaP) and five words, so 5 + 10 = 15
    // bytes; four slots make 60.
    QCOMPARE(bytes.size(), 60);
    // These are gaps: 4375 to 4377 lie after p1LVL's one byte at 4374, and 4386 lies just past
    // p1MaxMP's word at 4384 and 4385.
    for (const int between : {4375, 4376, 4377, 4386, 4407, 4412, 4453}) {
        QVERIFY(!bytes.contains(between));
    }
}

void TestFieldTable::ordersVisitEveryFieldOnce() {
    const auto load = loadOrder();
    QCOMPARE(load.size(), std::size_t(kFieldCount));
    // Slot 1 loads in this order: ATK, AGI, DEF, MaP, the four HP and MP words, BHP, then LVL
    // last; slot 2 then starts at index 10.
    const int slot1[] = {4408, 4409, 4410, 4411, 4378, 4380, 4382, 4384, 11290, 4374};
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(load[i].position, slot1[i]);
    }
    QCOMPARE(load[10].controlName(), QStringLiteral("p2ATK"));

    QSet<QString> saved;
    for (const auto& field : byteSaveOrder()) {
        QCOMPARE(field.width, 1);
        saved.insert(field.controlName());
    }
    for (const auto& field : wordSaveOrder()) {
        QCOMPARE(field.width, 2);
        saved.insert(field.controlName());
    }
    // The byte and word save orders split the fields by width and, together, name each field
    // exactly once.
    QCOMPARE(saved.size(), kFieldCount);
    QCOMPARE(byteSaveOrder()[4].controlName(), QStringLiteral("p1LVL"));
    QCOMPARE(wordSaveOrder()[4].controlName(), QStringLiteral("p1BHP"));
}

void TestFieldTable::minimumLength() {
    // The last field, p4BHP, starts at 1-based position 11674 and is two bytes wide, so a snapshot
    // must reach position 11675.
    QCOMPARE(snapshotMinimumLength(), 11675);
}

// The README's table of offsets, for players who check a snapshot with a hex viewer, says
// what the table says: offsets from 0 as xxd counts them, in decimal and hex, a word low
// byte first, beside the 1-based position the field table counts.
void TestFieldTable::readmeTellsEveryOffset() {
    QFile file(QStringLiteral(TAVREL_SOURCE_DIR "/README.md"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString readme = QString::fromUtf8(file.readAll());
    QString table;
    for (const FieldSpec& field : partyFields()) {
        // The README counts from 0: p1LVL at position 4374 is offset 4373, shown as 0x1115.
        const int offset = field.position - 1;
        table += QStringLiteral("| `%1` | %2 | %3 | %4 | 0x%5 | %6 |\n")
                     .arg(field.controlName(), field.englishTitle(),
                          field.width == 1 ? QStringLiteral("byte")
                                           : QStringLiteral("word, low byte first"))
                     .arg(offset)
                     .arg(QString::number(offset, 16).toUpper().rightJustified(4, u'0'))
                     .arg(field.position);
    }
    // On a mismatch, the whole expected block is printed in order, so that it can be pasted into
    // the README.
    if (!readme.contains(table)) {
        qInfo().noquote() << "README.md lacks these rows, in this order:\n" + table;
    }
    QVERIFY(readme.contains(table));
}

QTEST_APPLESS_MAIN(TestFieldTable)
#include "tst_fieldtable.moc"
