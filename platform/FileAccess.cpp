// SPDX-License-Identifier: MIT
#include "platform/FileAccess.h"

namespace tavrel {

Result<quint8> FileAccess::getByte(int number, qint64 position) {
    const auto bytes = read(number, position, 1);
    if (!bytes.ok()) {
        return bytes.error();
    }
    return static_cast<quint8>(bytes.value().at(0));
}

Result<qint16> FileAccess::getWord(int number, qint64 position) {
    const auto bytes = read(number, position, 2);
    if (!bytes.ok()) {
        return bytes.error();
    }
    const auto low = static_cast<quint8>(bytes.value().at(0));
    const auto high = static_cast<quint8>(bytes.value().at(1));
    return static_cast<qint16>(static_cast<quint16>(low | (high << 8)));
}

} // namespace tavrel
