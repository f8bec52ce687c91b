// SPDX-License-Identifier: MIT
#pragma once

#include "platform/ScreenPointer.h"

namespace tavrel {

// The busy pointer over the whole application, as the desktop shows it.
class WaitCursor final : public ScreenPointer {
public:
    void busy() override;
    void normal() override;
};

} // namespace tavrel
