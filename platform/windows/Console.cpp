// SPDX-License-Identifier: MIT
#include "platform/Console.h"

#include <cstdio>

#include <windows.h>

namespace tavrel {

namespace {

bool hasOutput(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

bool isConsole(DWORD which) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

} // namespace

struct ConsoleOutput::Changed {
    UINT codePage; // the console's before
};

ConsoleOutput::ConsoleOutput() {
    // Started from a command prompt, a windowed program's output would go nowhere; where it
    // is redirected (a pipe, a file), it already goes there.
    if (!hasOutput(STD_OUTPUT_HANDLE) && !hasOutput(STD_ERROR_HANDLE) &&
        AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
    if (isConsole(STD_OUTPUT_HANDLE) || isConsole(STD_ERROR_HANDLE)) {
        const UINT old = GetConsoleOutputCP();
        if (old != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
            changed_ = std::make_unique<Changed>(Changed{old});
        }
    }
}

ConsoleOutput::~ConsoleOutput() {
    std::fflush(stdout);
    std::fflush(stderr);
    if (changed_) {
        SetConsoleOutputCP(changed_->codePage);
    }
}

} // namespace tavrel
