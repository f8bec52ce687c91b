// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

namespace tavrel::fuzz {

// Takes a fuzzer's bytes apart: a few leading bytes as numbers, the rest as text.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t left() const { return size_ - at_; }
    int byte() { return at_ < size_ ? data_[at_++] : 0; }
    int word() { return byte() | (byte() << 8); }
    // The next n bytes as UTF-8 text (invalid sequences become replacement characters).
    QString text(std::size_t n) {
        n = n < left() ? n : left();
        const auto* start = reinterpret_cast<const char*>(data_ + at_);
        at_ += n;
        return QString::fromUtf8(start, static_cast<qsizetype>(n));
    }
    QString rest() { return text(left()); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

} // namespace tavrel::fuzz
