// SPDX-License-Identifier: MIT
#include "platform/Arguments.h"

#include <windows.h>

#include <shellapi.h>

namespace tavrel {

// From the wide command line, as Windows keeps it: argv is in the ANSI code page, where a
// name outside it becomes a look-alike (a "Slot.zst" for "Słot.zst") on systems before the
// UTF-8 code page could be asked for. Every wide name can be opened, so none is refused.
Arguments argumentsOf(int /*argc*/, const char* const* /*argv*/) {
    Arguments arguments;
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr) {
        return arguments;
    }
    for (int i = 1; i < count; ++i) {
        arguments.texts << QString::fromWCharArray(words[i]);
    }
    LocalFree(words);
    return arguments;
}

} // namespace tavrel
