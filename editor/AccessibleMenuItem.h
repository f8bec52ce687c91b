// SPDX-License-Identifier: MIT
#pragma once

namespace tavrel {

// Menu items whose captions carry padding ("&Load     ") are announced by name without it
// ("Load"); every other item keeps what Qt announces. Installed once, for the application.
void announceMenuItemsWithoutPadding();

} // namespace tavrel
