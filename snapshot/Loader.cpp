// SPDX-License-Identifier: MIT
#include "snapshot/Process.h"

#include "snapshot/ArchiveSignature.h"
#include "snapshot/WordCodec.h"

#include <algorithm>

namespace tavrel {

// Opens the file under a free number and refuses it, closing that number again, when its length
// cannot be read, is below snapshotMinimumLength, or its head is a known archive. On success the
// caller owns the open number and must close it.
Result<int> Process::openSnapshot(const QString& fileName, OpenMode mode) {
    // freeFile gives 0 when no number is free.
    const int number = files_.freeFile();
    if (number == 0) {
        return makeError(ErrorNumber::BadFileName, fileName,
                         QStringLiteral("too many files are open; close one and try again"));
    }
    if (Status opened = files_.open(fileName, number, mode)) {
        return *opened;
    }
    const auto length = files_.length(number);
    // Both failures share one test so that the number is closed in a single place before either
    // error is returned.
    if (!length.ok() || length.value() < snapshotMinimumLength()) {
        files_.close(number);
        if (!length.ok()) {
            return length.error();
        }
        // Refused up front: a short file is not a snapshot (perhaps a battery save), and
        // writing into it would extend and corrupt it.
        return makeError(ErrorNumber::InputPastEnd, fileName,
                         QStringLiteral("the file has %1 bytes, but a snapshot has at least %2. "
                                        "Choose a snapshot file.")
                             .arg(length.value())
                             .arg(snapshotMinimumLength()));
    }
    if (Status archive = checkNotArchive(number, fileName)) {
        files_.close(number);
        return *archive;
    }
    return number;
}

// An archive named like a snapshot (Zstandard archives end in .zst too) would show
// nonsense, and a save would break it.
Status Process::checkNotArchive(int number, const QString& fileName) {
    const auto head = files_.read(number, 1, kSignatureLength);
    if (!head.ok()) {
        return head.error();
    }
    const QString kind = archiveKind(head.value());
    // An empty kind means no known archive signature matched, so the file passes.
    if (kind.isEmpty()) {
        return {};
    }
    return makeError(ErrorNumber::BadFileFormat, fileName,
                     QStringLiteral("the file is %1, not a snapshot. Choose a snapshot file "
                                    "(unpack the archive first if it holds one).")
                         .arg(kind));
}

// Only opens and closes the file. An error from either step is returned, a failed close included.
Status Process::checkSnapshot(const QString& fileName) {
    const auto number = openSnapshot(fileName, OpenMode::Read);
    if (!number.ok()) {
        return number.error();
    }
    // The guard closes the number on every early return.
    FileGuard guard(files_, number.value());
    return guard.close();
}

// Reads each field at its position, in load order, into the row the field maps to. A one-byte
// field is taken as is, and a wider one is decoded by WordToUnsigned. The first failed read
// returns its error and leaves the number open for the caller to close.
Result<StoredValues> Process::readValues(int number) {
    StoredValues values{};
    for (const FieldSpec& field : loadOrder()) {
        if (field.width == 1) {
            const auto byte = files_.getByte(number, field.position);
            if (!byte.ok()) {
                return byte.error();
            }
            values[rowOf(field)] = byte.value();
        } else {
            const auto word = files_.getWord(number, field.position);
            if (!word.ok()) {
                return word.error();
            }
            values[rowOf(field)] = static_cast<int>(WordToUnsigned(word.value()));
        }
    }
    return values;
}

Result<StoredValues> Process::readFile(const QString& fileName) {
    // A cut-off save is put back before reading, so the values read never mix two saves.
    if (Status recovered = recover(fileName)) {
        return *recovered;
    }
    const auto number = openSnapshot(fileName, OpenMode::Read);
    if (!number.ok()) {
        return number.error();
    }
    FileGuard guard(files_, number.value());
    auto values = readValues(number.value());
    if (!values.ok()) {
        return values.error();
    }
    // A failed close fails the whole read, even though every value was read.
    if (Status closed = guard.close()) {
        return *closed;
    }
    return values;
}

Status Process::LoadSnapshot(FieldTexts& fields, const QString& fileName) {
    if (fileName.isEmpty()) {
        return {};
    }
    // The busy pointer lives only inside the lambda, so notices are shown after the pointer is
    // normal again.
    const Result<StoredValues> values = [&] {
        const BusyPointer busy(pointer_);
        return readFile(fileName);
    }();
    // Notices are passed on even when the read failed, since recovery may have mended the file
    // before the failure.
    passOnNotices();
    if (!values.ok()) {
        return values.error();
    }
    // Only once every value was read do the fields change, so a failed load changes none.
    for (const FieldSpec& field : loadOrder()) {
        fields.setText(field.controlName(), QString::number(values.value()[rowOf(field)]));
    }
    // The texts are remembered as the fields hold them after setText. A field that altered the
    // text it was given still counts as unedited.
    remember(fileName, values.value(), fields);
    return {};
}

Result<RefreshOutcome> Process::refreshSnapshot(FieldTexts& fields, const QString& fileName) {
    // Only the file last loaded is followed. Any other name, or no load yet, gives Unchanged.
    if (!lastRead_ || lastRead_->fileName != fileName) {
        return RefreshOutcome::Unchanged;
    }
    // A record file for the name means a save of it is unfinished.
    if (files_.identityOf(recordNameOf(fileName)).ok()) {
        return RefreshOutcome::Busy; // its values may be half old, half new
    }
    const auto number = openSnapshot(fileName, OpenMode::Read);
    if (!number.ok()) {
        return number.error();
    }
    FileGuard guard(files_, number.value());
    const auto values = readValues(number.value());
    if (!values.ok()) {
        return values.error();
    }
    guard.close();
    RefreshOutcome outcome = RefreshOutcome::Unchanged;
    for (const FieldSpec& field : loadOrder()) {
        const std::size_t row = rowOf(field);
        // An edited field keeps the value its edit began from: a save then sees the
        // file's change to it as a conflict.
        if (values.value()[row] == lastRead_->values[row] || isEdited(fields, field)) {
            continue;
        }
        fields.setText(field.controlName(), QString::number(values.value()[row]));
        lastRead_->values[row] = values.value()[row];
        lastRead_->shown[row] = fields.text(field.controlName());
        outcome = RefreshOutcome::Shown;
    }
    return outcome;
}

void Process::remember(const QString& fileName, const StoredValues& values,
                       const FieldTexts& fields) {
    // shown starts empty, and only the party fields' rows are filled.
    lastRead_ = LastRead{fileName, values, {}};
    for (const FieldSpec& field : partyFields()) {
        lastRead_->shown[rowOf(field)] = fields.text(field.controlName());
    }
}

bool Process::isEdited(const FieldTexts& fields, const FieldSpec& field) const {
    // Before any load every field counts as edited.
    return !lastRead_ || fields.text(field.controlName()) != lastRead_->shown[rowOf(field)];
}

bool Process::hasEdits(const FieldTexts& fields) const {
    // Before the first load nothing is edited, even though isEdited would say otherwise.
    if (!lastRead_) {
        return false;
    }
    return std::any_of(partyFields().begin(), partyFields().end(),
                       [&](const FieldSpec& field) { return isEdited(fields, field); });
}

std::optional<StoredValues> Process::storedValues() const {
    if (!lastRead_) {
        return std::nullopt;
    }
    return lastRead_->values;
}

} // namespace tavrel
