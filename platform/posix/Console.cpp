// SPDX-License-Identifier: MIT
#include "platform/Console.h"

#include <cstdio>

namespace tavrel {

// A terminal shows what the locale says the program prints: nothing is changed.
struct ConsoleOutput::Changed {};

ConsoleOutput::ConsoleOutput() = default;

// All that was printed is out before the program ends, as on Windows.
ConsoleOutput::~ConsoleOutput() {
    std::fflush(stdout);
    std::fflush(stderr);
}

} // namespace tavrel
