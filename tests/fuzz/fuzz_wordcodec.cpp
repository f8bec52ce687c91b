// SPDX-License-Identifier: MIT
// The word codec: PutWord then the loader's read gives back every value, touching only its
// two bytes; HexToUnsigned of any text is 0 or the value of its last eight hex digits.
#include "snapshot/WordCodec.h"
#include "tests/MemoryFiles.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavrel;
    fuzz::FuzzInput input(data, size);
    const int value = input.word();
    const qint64 offset = input.byte();
    const QString name = QStringLiteral("s.zst");
    test::MemoryFiles files;
    const QByteArray before(300, '\x5A');
    files.disk[name] = before;
    auto file = OpenFile::open(files, name, OpenMode::ReadWrite);
    if (!file.ok() || PutWord(file.value(), offset, value).failed()) {
        std::abort();
    }
    const auto word = file.value().getWord(offset);
    if (file.value().close().failed() || !word.ok() || WordToUnsigned(word.value()) != value) {
        std::abort();
    }
    const QByteArray after = files.disk[name];
    if (after.left(offset) != before.left(offset) ||
        after.mid(offset + 2) != before.mid(offset + 2)) {
        std::abort();
    }

    // Reference: only the last eight characters count, and all of them must be hex digits.
    const QString text = input.rest();
    QStringView digits = text;
    if (digits.startsWith(u"&H", Qt::CaseInsensitive)) {
        digits = digits.sliced(2);
    }
    qint64 expected = 0;
    for (const QChar c : digits.right(8)) {
        const auto digit = QStringView(u"0123456789abcdef").indexOf(c.toLower());
        if (digit < 0 || c.unicode() > 0x7F) {
            expected = 0;
            break;
        }
        expected = expected * 16 + digit;
    }
    if (HexToUnsigned(text) != expected) {
        std::abort();
    }
    return 0;
}
