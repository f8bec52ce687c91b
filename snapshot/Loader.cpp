#include "Process.h"

#include "WordCodec.h"

namespace tavrel {

Result<int> Process::openSnapshot(const QString& fileName, OpenMode mode) {
    const int number = files_.FreeFile();
    if (number == 0) {
        return makeError(ErrorNumber::BadFileName, fileName,
                         QStringLiteral("too many files are open; close one and try again"));
    }
    if (Status opened = files_.Open(fileName, number, mode)) {
        return *opened;
    }
    const auto length = files_.Length(number);
    if (!length.ok() || length.value() < snapshotMinimumLength()) {
        files_.Close(number);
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

Result<std::vector<QString>> Process::readFields(const QString& fileName) {
    const auto number = openSnapshot(fileName, OpenMode::Read);
    if (!number.ok()) {
        return number.error();
    }
    FileGuard guard(files_, number.value());
    std::vector<QString> texts;
    for (const FieldSpec& field : loadOrder()) {
        if (field.width == 1) {
            const auto byte = files_.GetByte(number.value(), field.position);
            if (!byte.ok()) {
                return byte.error();
            }
            texts.push_back(QString::number(byte.value()));
        } else {
            const auto word = files_.GetWord(number.value(), field.position);
            if (!word.ok()) {
                return word.error();
            }
            texts.push_back(QString::number(WordToUnsigned(word.value())));
        }
    }
    if (Status closed = guard.close()) {
        return *closed;
    }
    return texts;
}

Status Process::LoadSnapshot(FieldTexts& fields, const QString& fileName) {
    if (fileName.isEmpty()) {
        return {};
    }
    Result<std::vector<QString>> texts = [&] {
        const BusyPointer busy(pointer_);
        return readFields(fileName);
    }();
    if (!texts.ok()) {
        return texts.error();
    }
    // Only once every value was read do the fields change, so a failed load changes none.
    const std::vector<FieldSpec> order = loadOrder();
    for (std::size_t i = 0; i < order.size(); ++i) {
        fields.setText(order[i].controlName(), texts.value()[i]);
    }
    return {};
}

} // namespace tavrel
