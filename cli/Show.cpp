// SPDX-License-Identifier: MIT
#include "cli/Show.h"

#include "platform/Translations.h"
#include "snapshot/FieldTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavrel::cli {

namespace {

int storedValue(const FieldTexts& stored, const FieldSpec& field) {
    // Text that is not a number reads as 0.
    return stored.text(field.controlName()).toInt();
}

bool overMaximum(const FieldTexts& stored, const FieldSpec& field) {
    // The comparison is strictly greater, so a value equal to the maximum is not marked.
    return storedValue(stored, field) > field.maximum;
}

// Each column is six wide: five for the value, one for its mark.
void printLine(QString line, QTextStream& out) {
    // Trailing blanks are cut, most often the last column's empty mark, so that lines do not end
    // in spaces.
    while (line.endsWith(QLatin1Char(' '))) {
        line.chop(1);
    }
    out << line << '\n';
}

} // namespace

void printTable(const FieldTexts& stored, QTextStream& out) {
    // The keys are spread over every slot in slot order. The loop below takes kKeyCount entries
    // per line, one line per slot.
    const auto columns = inSlotOrder(std::array{
        FieldKey::LVL, FieldKey::CurHP, FieldKey::MaxHP, FieldKey::CurMP, FieldKey::MaxMP,
        FieldKey::BHP, FieldKey::ATK, FieldKey::AGI, FieldKey::DEF, FieldKey::MaP});
    const QString slotHead = CliText::tr("Slot");
    QString line = slotHead;
    for (int i = 0; i < kKeyCount; ++i) {
        // Each key name is right-aligned in five characters between spaces, which matches the data
        // cells below.
        line += QStringLiteral(" %1 ").arg(columns[static_cast<std::size_t>(i)].keyName(), 5);
    }
    printLine(line, out);
    bool marked = false;
    for (std::size_t row = 0; row < columns.size(); ++row) {
        const FieldSpec& field = columns[row];
        if (row % kKeyCount == 0) {
            // The slot number is padded to the width of the translated header. With "Slot", slot 1
            // becomes "1" plus three spaces, so the columns line up in any language.
            line = QString::number(field.slot).leftJustified(slotHead.size());
        }
        const bool over = overMaximum(stored, field);
        marked = marked || over;
        // The stored text, not the parsed number, is right-aligned in five characters, followed by
        // '*' when it is over the maximum or a space otherwise.
        line +=
            QStringLiteral(" %1%2").arg(stored.text(field.controlName()), 5).arg(over ? '*' : ' ');
        if (row % kKeyCount == kKeyCount - 1) {
            printLine(line, out);
        }
    }
    if (marked) {
        out << CliText::tr("* stored above the field's maximum; the editor shows and saves it "
                           "lowered to the maximum.\n");
    }
}

void printJson(const FieldTexts& stored, QTextStream& out) {
    QJsonArray party;
    QJsonArray over;
    // Builds one object per slot, with each key name mapped to its stored value as an int.
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        QJsonObject values{{QStringLiteral("slot"), slot}};
        for (const FieldSpec& field : partyFields()) {
            if (field.slot == slot) {
                values.insert(field.keyName(), storedValue(stored, field));
            }
        }
        party.append(values);
    }
    // "over_maximum" lists the control names of fields stored above their maximum. It is empty
    // when none is.
    for (const FieldSpec& field : partyFields()) {
        if (overMaximum(stored, field)) {
            over.append(field.controlName());
        }
    }
    const QJsonObject document{{QStringLiteral("over_maximum"), over},
                               {QStringLiteral("slots"), party}};
    // The JSON is compact, on one line, ended by a newline.
    out << QJsonDocument(document).toJson(QJsonDocument::Compact) << '\n';
}

} // namespace tavrel::cli
