// SPDX-License-Identifier: MIT
// Another program holding files as Windows lets it.
//   hold FILE MS             opens FILE sharing nothing (an emulator writing its snapshot, a
//                            backup tool), says "held", keeps it MS milliseconds, and says
//                            "releasing" just before it lets go.
//   share FILE MS            the same, but sharing reading, as an emulator that writes its
//                            snapshot lets others read it.
//   watch FOLDER MS SECONDS [delete]
//                            for SECONDS, opens each new file in FOLDER as a virus scanner
//                            does (sharing reading and writing, and with delete deletion
//                            too, as most scanners and indexers do) for MS milliseconds;
//                            says "watching" as it starts, and at the end how many it held.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

void say(const char* word) {
    std::printf("%s\n", word);
    std::fflush(stdout);
}

int hold(const char* file, DWORD ms, DWORD sharing) {
    const HANDLE handle = CreateFileA(file, GENERIC_READ | GENERIC_WRITE, sharing, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "file_holder: cannot open %s (error %lu)\n", file, GetLastError());
        return 1;
    }
    say("held");
    Sleep(ms);
    say("releasing");
    CloseHandle(handle);
    return 0;
}

int watch(const std::string& folder, DWORD ms, DWORD seconds, DWORD sharing) {
    std::set<std::string> seen;
    int held = 0;
    const ULONGLONG until = GetTickCount64() + ULONGLONG(seconds) * 1000;
    say("watching");
    while (GetTickCount64() < until) {
        WIN32_FIND_DATAA found{};
        const HANDLE list = FindFirstFileA((folder + "\\*").c_str(), &found);
        if (list != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = folder + "\\" + found.cFileName;
                if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
                    !seen.insert(name).second) {
                    continue;
                }
                const HANDLE handle = CreateFileA(name.c_str(), GENERIC_READ, sharing, nullptr,
                                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
                if (handle != INVALID_HANDLE_VALUE) {
                    ++held;
                    Sleep(ms);
                    CloseHandle(handle);
                }
            } while (FindNextFileA(list, &found));
            FindClose(list);
        }
        Sleep(1);
    }
    std::printf("held %d\n", held);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 4 && std::string(argv[1]) == "hold") {
        return hold(argv[2], std::strtoul(argv[3], nullptr, 10), 0);
    }
    if (argc == 4 && std::string(argv[1]) == "share") {
        return hold(argv[2], std::strtoul(argv[3], nullptr, 10), FILE_SHARE_READ);
    }
    if ((argc == 5 || (argc == 6 && std::string(argv[5]) == "delete")) &&
        std::string(argv[1]) == "watch") {
        const DWORD sharing =
            FILE_SHARE_READ | FILE_SHARE_WRITE | (argc == 6 ? FILE_SHARE_DELETE : 0);
        return watch(argv[2], std::strtoul(argv[3], nullptr, 10),
                     std::strtoul(argv[4], nullptr, 10), sharing);
    }
    std::fprintf(stderr,
                 "usage: file_holder hold|share FILE MS | watch FOLDER MS SECONDS [delete]\n");
    return 2;
}
