// SPDX-License-Identifier: MIT
#include "platform/Console.h"

namespace tavrel {

// A terminal shows what the locale says the program prints.
ConsoleOutput::ConsoleOutput() = default;
ConsoleOutput::~ConsoleOutput() = default;

} // namespace tavrel
