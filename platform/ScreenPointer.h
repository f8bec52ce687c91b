// SPDX-License-Identifier: MIT
#pragma once

namespace tavrel {

// The pointer for the whole screen: busy while a snapshot is read or written.
class ScreenPointer {
public:
    ScreenPointer() = default;
    ScreenPointer(const ScreenPointer&) = delete;
    ScreenPointer& operator=(const ScreenPointer&) = delete;
    virtual ~ScreenPointer() = default;

    virtual void Busy() = 0;
    virtual void Normal() = 0;
};

// For callers without a screen, such as scripts.
class NoScreenPointer final : public ScreenPointer {
public:
    void Busy() override {}
    void Normal() override {}
};

// Shows the busy pointer for as long as it lives, so that no early return or error can
// leave the pointer busy.
class BusyPointer {
public:
    explicit BusyPointer(ScreenPointer& pointer) : pointer_(pointer) { pointer_.Busy(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
    ~BusyPointer() { pointer_.Normal(); }

private:
    ScreenPointer& pointer_;
};

} // namespace tavrel
