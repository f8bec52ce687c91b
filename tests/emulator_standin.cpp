// SPDX-License-Identifier: MIT
// An emulator as it saves its snapshot on Windows: the whole file written anew beside it and
// renamed over it with MoveFileExW(MOVEFILE_REPLACE_EXISTING), again and again, a pause of
// FROM to TO milliseconds between, for SECONDS. It keeps the snapshot's bytes as it found
// them, and prints how many renames it tried and how many Windows refused, by error.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

std::vector<char> readWhole(const char* name) {
    std::vector<char> bytes;
    const HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return bytes;
    }
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    bytes.resize(std::size_t(size.QuadPart));
    DWORD read = 0;
    if (!ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr) ||
        read != bytes.size()) {
        bytes.clear();
    }
    CloseHandle(file);
    return bytes;
}

bool writeWhole(const char* name, const std::vector<char>& bytes) {
    const HANDLE file =
        CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const bool whole = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
                       written == bytes.size();
    return CloseHandle(file) && whole;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: emulator_standin SNAPSHOT SECONDS FROM TO\n");
        return 2;
    }
    const char* snapshot = argv[1];
    const std::string fresh = std::string(snapshot) + ".standin";
    const DWORD seconds = std::strtoul(argv[2], nullptr, 10);
    const int from = std::atoi(argv[3]);
    const int to = std::atoi(argv[4]);
    const std::vector<char> bytes = readWhole(snapshot);
    if (bytes.empty()) {
        std::fprintf(stderr, "emulator_standin: cannot read %s\n", snapshot);
        return 1;
    }
    std::srand(GetCurrentProcessId());
    std::map<DWORD, int> refused;
    int tried = 0;
    const ULONGLONG until = GetTickCount64() + ULONGLONG(seconds) * 1000;
    while (GetTickCount64() < until) {
        if (!writeWhole(fresh.c_str(), bytes)) {
            std::fprintf(stderr, "emulator_standin: cannot write %s (error %lu)\n", fresh.c_str(),
                         GetLastError());
            return 1;
        }
        ++tried;
        if (!MoveFileExA(fresh.c_str(), snapshot, MOVEFILE_REPLACE_EXISTING)) {
            ++refused[GetLastError()];
        }
        Sleep(DWORD(from + std::rand() % (to - from + 1)));
    }
    DeleteFileA(fresh.c_str());
    int all = 0;
    for (const auto& [code, count] : refused) {
        all += count;
    }
    std::printf("renames %d refused %d", tried, all);
    for (const auto& [code, count] : refused) {
        std::printf(" (error %lu: %d)", code, count);
    }
    std::printf("\n");
    return 0;
}
