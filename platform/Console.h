// SPDX-License-Identifier: MIT
#pragma once

namespace tavrel {

// While it lives, what the program prints reaches the console it was started from, in
// UTF-8. On Windows a windowed program has no console of its own, so it is given its
// parent's, and a console's code page is UTF-8 until the program ends (then it is as it
// was). Elsewhere the terminal needs nothing.
class ConsoleOutput {
public:
    ConsoleOutput();
    ~ConsoleOutput();
    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;

private:
    [[maybe_unused]] unsigned int oldCodePage_ = 0; // Windows: 0 when left as it was
};

} // namespace tavrel
