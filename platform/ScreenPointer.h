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

    virtual void busy() = 0;
    virtual void normal() = 0;
};

// For callers without a screen, such as scripts.
class NoScreenPointer final : public ScreenPointer {
public:
    void busy() override {}
    void normal() override {}
};

// Shows the busy pointer for as long as it lives, so that no early return or error can
// leave the pointer busy.
class BusyPointer {
public:
    explicit BusyPointer(ScreenPointer& pointer) : pointer_(pointer) { pointer_.busy(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
    ~BusyPointer() { pointer_.normal(); }

private:
    ScreenPointer& pointer_;
};

} // namespace tavrel
