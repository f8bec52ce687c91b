// SPDX-License-Identifier: MIT
#include "snapshot/Process.h"

#include "snapshot/WordCodec.h"

namespace tavrel {

Result<int> Process::openSnapshot(const QString& fileName, OpenMode mode) {
    const int number = files_.freeFile();
    if (number == 0) {
        return makeError(ErrorNumber::BadFileName, fileName,
                         QStringLiteral("too many files are open; close one and try again"));
    }
    if (Status opened = files_.open(fileName, number, mode)) {
        return *opened;
    }
    const auto length = files_.length(number);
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
    return number;
}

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
    if (Status closed = guard.close()) {
        return *closed;
    }
    return values;
}

Status Process::LoadSnapshot(FieldTexts& fields, const QString& fileName) {
    if (fileName.isEmpty()) {
        return {};
    }
    const Result<StoredValues> values = [&] {
        const BusyPointer busy(pointer_);
        return readFile(fileName);
    }();
    passOnNotices();
    if (!values.ok()) {
        return values.error();
    }
    lastRead_ = LastRead{fileName, values.value()};
    // Only once every value was read do the fields change, so a failed load changes none.
    for (const FieldSpec& field : loadOrder()) {
        fields.setText(field.controlName(), QString::number(values.value()[rowOf(field)]));
    }
    return {};
}

} // namespace tavrel
