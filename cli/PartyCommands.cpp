// SPDX-License-Identifier: MIT
#include "cli/PartyCommands.h"

#include "cli/SaveNamed.h"
#include "platform/Translations.h"
#include "snapshot/Chores.h"
#include "snapshot/UndoRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <functional>
#include <optional>

namespace tavrel::cli {

namespace {

// The values as the snapshot stores them, read as show reads them.
Result<StoredValues> storedIn(FileAccess& files, const QString& fileName, QTextStream& err) {
    // Loads the snapshot with its own Process and copies out the values stored there. The values
    // are read only after a successful load.
    NoScreenPointer pointer;
    Process process = makeProcess(files, pointer, err);
    StoredTexts stored;
    if (Status loaded = process.LoadSnapshot(stored, fileName); loaded.failed()) {
        return loaded.error();
    }
    return *process.storedValues();
}

// Saves the values that valuesFor gives from the snapshot's values, as set saves texts.
int save(const QString& fileName,
         const std::function<std::vector<FieldValue>(const StoredValues&)>& valuesFor, Telling tell,
         FileAccess& files) {
    // Turns each value into decimal text so that it goes through saveNamed's path as typed text,
    // with one save for all values.
    return saveNamed(
        fileName,
        [&](const StoredValues& now) {
            std::vector<NamedText> texts;
            for (const FieldValue& value : valuesFor(now)) {
                texts.push_back({value.field, QString::number(value.value)});
            }
            return texts;
        },
        tell, files);
}

// The text form prints nothing when the snapshots agree. In JSON, "same" is true exactly when the
// list of fields is empty. A text line reads like "Title (name) 5 / 7".
void printDifferences(const std::vector<const FieldSpec*>& fields, const StoredValues& a,
                      const StoredValues& b, bool json, QTextStream& out) {
    if (json) {
        QJsonArray differences;
        for (const FieldSpec* field : fields) {
            differences.append(QJsonObject{{"slot", field->slot},
                                           {"name", field->controlName()},
                                           {"key", field->keyName()},
                                           {"caption", field->englishTitle()},
                                           {"a", a[rowOf(*field)]},
                                           {"b", b[rowOf(*field)]}});
        }
        out << QJsonDocument(QJsonObject{{"same", fields.empty()}, {"differences", differences}})
                   .toJson(QJsonDocument::Indented);
        return;
    }
    for (const FieldSpec* field : fields) {
        out << field->title() << " (" << field->controlName() << ") " << a[rowOf(*field)] << " / "
            << b[rowOf(*field)] << '\n';
    }
}

} // namespace

int diff(const QString& a, const QString& b, bool json, QTextStream& out, QTextStream& err,
         FileAccess& files) {
    // Both snapshots are loaded before anything is compared. The first load that fails stops diff.
    std::array<StoredValues, 2> party{};
    for (std::size_t i = 0; i < party.size(); ++i) {
        const auto read = storedIn(files, i == 0 ? a : b, err);
        if (!read.ok()) {
            failure(err, CliText::tr("The snapshot could not be loaded."), read.error());
            // failure's own exit code is dropped so that diff keeps to its three statuses.
            return DiffTrouble;
        }
        party[i] = read.value();
    }
    const auto& [first, second] = party;
    std::vector<const FieldSpec*> differing;
    for (const FieldSpec& field : partyFields()) {
        if (first[rowOf(field)] != second[rowOf(field)]) {
            differing.push_back(&field);
        }
    }
    printDifferences(differing, first, second, json, out);
    // Output that could not be written counts as trouble, not as a difference.
    if (finish(out, err) != Ok) {
        return DiffTrouble;
    }
    return differing.empty() ? Same : Differs;
}

int copy(const QString& from, const QString& to, const std::vector<SlotCopy>& copies, Telling tell,
         FileAccess& files) {
    QTextStream& err = tell.err;
    std::optional<StoredValues> source; // when from is to, the values the save reads
    // When both names point to the same file, as knownName sees it, source stays empty. The copies
    // then read the values that the save itself loaded, so one load serves reading and writing.
    if (files.knownName(from) != files.knownName(to)) {
        const auto read = storedIn(files, from, err);
        if (!read.ok()) {
            return failure(err, CliText::tr("The snapshot to copy from could not be loaded."),
                           read.error());
        }
        source = read.value();
    }
    return save(
        to,
        [&](const StoredValues& now) {
            std::vector<FieldValue> values;
            for (const SlotCopy& slot : copies) {
                // Each copy reads the same source values, not values changed by an earlier copy in
                // the list. The values of all copies go into one save.
                const auto copied = copySlot(source.value_or(now), slot.from, slot.to);
                values.insert(values.end(), copied.begin(), copied.end());
            }
            return values;
        },
        tell, files);
}

int heal(const QString& fileName, std::vector<int> healed, Telling tell, FileAccess& files) {
    // When no slot is given, slots 1 to 4 are healed.
    if (healed.empty()) {
        healed = {1, 2, 3, 4};
    }
    return save(
        fileName,
        [&](const StoredValues& now) {
            std::vector<FieldValue> values;
            for (const int slot : healed) {
                // healSlot works from the values as stored at the save's load. The values for all
                // slots are gathered into one save.
                const auto filled = healSlot(now, slot);
                values.insert(values.end(), filled.begin(), filled.end());
            }
            return values;
        },
        tell, files);
}

} // namespace tavrel::cli
