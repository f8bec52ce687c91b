// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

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
    // What is to be given back at the end, as each system's file says (on Windows, the
    // console's code page); none when nothing was changed.
    struct Changed;
    std::unique_ptr<Changed> changed_;
};

} // namespace tavrel
