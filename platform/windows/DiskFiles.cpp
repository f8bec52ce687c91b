// SPDX-License-Identifier: MIT
// The file layer on Windows, with the system's wide calls: as safe as the POSIX one, and
// never in the way of an emulator that keeps its snapshot open.
#include "platform/DiskFiles.h"

#include "platform/Folders.h"
#include "platform/Translations.h"
#include "platform/windows/ReparseKind.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <array>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

namespace tavrel {

// Windows says "path not found" when a folder on the way is missing.
bool isMissing(const Error& error) {
    return error.number == ErrorNumber::FileNotFound || error.number == ErrorNumber::PathNotFound;
}

namespace {

// Every file is opened sharing reading, writing and deletion with everyone: an emulator that
// holds its snapshot open is never refused by us, and a record or history file can be
// removed or replaced while another handle has it open, as on POSIX.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Windows locks are mandatory: a lock on the snapshot's data would fail the emulator's own
// reads and writes. Saves and readers lock one byte far beyond any file's data instead, as
// databases do, so that a lock keeps out only those who ask for it.
constexpr quint64 kLockByte = quint64(1) << 62;

// The name as the wide calls take it: absolute, with native separators, and past the old
// limit of 260 characters marked as a long path.
std::wstring wide(const QString& fileName) {
    QString native =
        QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(fileName).absoluteFilePath()));
    if (native.size() < MAX_PATH - 12 || native.startsWith(QLatin1String("\\\\?\\"))) {
        return native.toStdWString();
    }
    if (native.startsWith(QLatin1String("\\\\"))) { // a share: \\server\share\...
        return (QLatin1String("\\\\?\\UNC\\") + native.mid(2)).toStdWString();
    }
    return (QLatin1String("\\\\?\\") + native).toStdWString();
}

// ntdll's status beneath the last failure, which the headers do not declare, and the one
// it gives for a name whose file is being deleted (STATUS_DELETE_PENDING).
extern "C" __declspec(dllimport) LONG __stdcall RtlGetLastNtStatus();
constexpr LONG kDeletePending = LONG(0xC0000056);

ErrorNumber numberFor(DWORD code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
        return ErrorNumber::FileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        return ErrorNumber::PathNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return ErrorNumber::PermissionDenied;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
        return ErrorNumber::BadFileName;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ErrorNumber::DiskFull;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return ErrorNumber::FileAlreadyExists;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
        return ErrorNumber::DeviceIO;
    default:
        return ErrorNumber::PathFileAccess;
    }
}

// The error code on fileName, in the system's own words.
Error errorFor(DWORD code, const QString& fileName, const QString& doing = {}) {
    const QString words = qt_error_string(int(code));
    Error error = makeError(numberFor(code), fileName,
                            doing.isEmpty() ? words : doing + QStringLiteral(": ") + words);
    error.heldByAnother = code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
    return error;
}

// The error for the call that just failed on fileName. What it was doing is told by a
// function called once the code is taken: making a text (tr, arg) may change the code.
template <typename Doing> Error lastError(const QString& fileName, Doing doing) {
    const DWORD code = GetLastError();
    return errorFor(code, fileName, doing());
}
Error lastError(const QString& fileName) {
    return errorFor(GetLastError(), fileName);
}

OVERLAPPED at(quint64 offset) {
    OVERLAPPED overlapped{};
    overlapped.Offset = DWORD(offset & 0xFFFFFFFFu);
    overlapped.OffsetHigh = DWORD(offset >> 32);
    return overlapped;
}

// Whether the file's volume never gives a file's reference to another file soon: NTFS's
// reference carries its slot's sequence number, which the slot's next file does not share,
// and ReFS's are 128 bits. Both let a file be opened by its reference, which a volume that
// numbers files afresh cannot offer. FAT and exFAT give a directory entry's slot, which the
// next new file takes; wine calls a Unix disk NTFS, but its indexes are inode numbers that
// come back at once, and it offers no opening by reference.
bool referencesLast(HANDLE handle) {
    std::array<wchar_t, MAX_PATH + 1> system{};
    DWORD flags = 0;
    if (!GetVolumeInformationByHandleW(handle, nullptr, 0, nullptr, nullptr, &flags, system.data(),
                                       DWORD(system.size()))) {
        return false;
    }
    const bool named = wcscmp(system.data(), L"NTFS") == 0 || wcscmp(system.data(), L"ReFS") == 0;
    return named && (flags & FILE_SUPPORTS_OPEN_BY_FILE_ID) != 0;
}

// A file's identity: the volume's serial number and the file's index on it, which no other
// file on that volume has while this one exists. ReFS gives 128-bit indexes: the two halves
// are folded into one. Never a time: wine gives the last change of the file's state as its
// creation time, and Windows gives a file made at a name just freed the old file's creation
// time. Where the index is not given again soon (referencesLast), it proves the file as a
// birth does elsewhere, and the birth is 1 to say so; else the birth is not known, and
// matches any. A serial of 0 (wine's for a loop mount) tells no volume from another.
Result<FileIdentity> identityOfHandle(HANDLE handle, const QString& name) {
    FileIdentity identity;
    FILE_ID_INFO id{};
    if (GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id)) {
        identity.device = id.VolumeSerialNumber;
        identity.lastingVolume = identity.device != 0;
        std::array<quint64, 2> halves{};
        static_assert(sizeof halves == sizeof id.FileId.Identifier);
        memcpy(halves.data(), id.FileId.Identifier, sizeof halves);
        identity.inode = halves[0] ^ (halves[1] * 0x9E3779B97F4A7C15u);
        identity.lastingNumbers = referencesLast(handle);
        identity.birth = identity.lastingNumbers ? 1 : 0;
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(handle, &size)) {
            return lastError(name);
        }
        identity.size = size.QuadPart;
        return identity;
    }
    // Before Windows 8, and where a file system does not answer for FileIdInfo.
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information)) {
        return lastError(name);
    }
    identity.device = information.dwVolumeSerialNumber;
    identity.lastingVolume = identity.device != 0;
    identity.lastingNumbers = false; // not asked: the birth stays unknown
    identity.inode = (quint64(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    identity.size = qint64((quint64(information.nFileSizeHigh) << 32) | information.nFileSizeLow);
    return identity;
}

class WindowsHandle final : public FileHandle {
public:
    WindowsHandle(HANDLE handle, QString name) : handle_(handle), name_(std::move(name)) {}
    ~WindowsHandle() override { close(); }

    Result<QByteArray> read(qint64 offset, int count) override {
        if (Status check = badOffset(offset); check.failed()) {
            return check.error();
        }
        QByteArray bytes(count, '\0');
        qint64 done = 0;
        while (done < count) {
            OVERLAPPED where = at(quint64(offset + done));
            DWORD got = 0;
            if (!ReadFile(handle_, bytes.data() + done, DWORD(count - done), &got, &where) &&
                GetLastError() != ERROR_HANDLE_EOF) {
                return lastError(name_, [&] {
                    return PlatformText::tr("cannot read byte %1").arg(offset + done + 1);
                });
            }
            if (got == 0) {
                return makeError(
                    ErrorNumber::InputPastEnd, name_,
                    PlatformText::tr("the file ends before byte %1").arg(offset + count));
            }
            done += got;
        }
        return bytes;
    }
    Status write(qint64 offset, const QByteArray& bytes) override {
        if (Status check = badOffset(offset); check.failed()) {
            return check;
        }
        qint64 done = 0;
        while (done < bytes.size()) {
            const QString doing = PlatformText::tr("cannot write byte %1").arg(offset + done + 1);
            OVERLAPPED where = at(quint64(offset + done));
            DWORD put = 0;
            if (!WriteFile(handle_, bytes.constData() + done, DWORD(bytes.size() - done), &put,
                           &where)) {
                return lastError(name_, [&] { return doing; }); // made before the call
            }
            if (put == 0) {
                return makeError(ErrorNumber::DeviceIO, name_,
                                 PlatformText::tr("%1: the disk took no bytes").arg(doing));
            }
            done += put;
        }
        return {};
    }
    Status flush() override {
        if (!FlushFileBuffers(handle_)) {
            return lastError(name_, [] { return PlatformText::tr("cannot put it on the disk"); });
        }
        return {};
    }
    // The volume and index of an open file are asked once (a slow call under wine, a
    // millisecond, while the snapshot is held open); its size every time.
    Result<FileIdentity> identity() override {
        if (!known_) {
            auto identity = identityOfHandle(handle_, name_);
            if (identity.ok()) {
                known_ = identity.value();
            }
            return identity;
        }
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(handle_, &size)) {
            return lastError(name_);
        }
        FileIdentity identity = *known_;
        identity.size = size.QuadPart;
        return identity;
    }
    Status lock(std::chrono::milliseconds wait, Lock kind) override {
        const auto until = std::chrono::steady_clock::now() + wait;
        while (!tryLock(kind)) {
            if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING) {
                return lastError(name_, [] { return PlatformText::tr("cannot lock it"); });
            }
            if (std::chrono::steady_clock::now() >= until) {
                return lockRefused(name_, heldByReaders(kind) ? Lock::Shared : Lock::Exclusive);
            }
            QThread::msleep(20);
        }
        return {};
    }
    Status close() override {
        if (handle_ == INVALID_HANDLE_VALUE) {
            return {};
        }
        const HANDLE closing = std::exchange(handle_, INVALID_HANDLE_VALUE);
        if (!CloseHandle(closing)) {
            return makeError(
                ErrorNumber::DeviceIO, name_,
                PlatformText::tr("cannot close it: %1").arg(qt_error_string(int(GetLastError()))));
        }
        return {};
    }

private:
    bool tryLock(Lock kind) {
        OVERLAPPED where = at(kLockByte);
        const DWORD exclusive = kind == Lock::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0;
        return LockFileEx(handle_, exclusive | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where);
    }
    // Whether a save's lock was kept from this file by readers alone: a reader's lock can be
    // had then. It is let go at once.
    bool heldByReaders(Lock wanted) {
        if (wanted == Lock::Shared || !tryLock(Lock::Shared)) {
            return false;
        }
        OVERLAPPED where = at(kLockByte);
        UnlockFileEx(handle_, 0, 1, 0, &where);
        return true;
    }
    Status badOffset(qint64 offset) const {
        if (offset < 0) {
            return makeError(ErrorNumber::BadFileName, name_,
                             PlatformText::tr("there is no byte %1").arg(offset + 1));
        }
        return {};
    }

    HANDLE handle_;
    QString name_;
    std::optional<FileIdentity> known_;
};

// Refuses what is not a regular file before anything is read from it, and for the
// program's own files, a link of any kind or a file with another name.
Status checkOpened(HANDLE handle, const QString& fileName, OpenMode mode) {
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        return notRegularFile(fileName, PlatformText::tr("a pipe, socket or device"));
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information)) {
        return lastError(fileName);
    }
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return notRegularFile(fileName, PlatformText::tr("a folder"));
    }
    if (mode == OpenMode::OwnFile) {
        if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            FILE_ATTRIBUTE_TAG_INFO tag{};
            if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag)) {
                return lastError(fileName);
            }
            return notOwnFile(fileName, reparseKind(tag.ReparseTag));
        }
        if (information.nNumberOfLinks > 1) {
            return notOwnFile(fileName, PlatformText::tr("a file with other names (hard links)"));
        }
    }
    return {};
}

// Why an open of fileName just failed. A name whose file was deleted while another program
// (a virus scanner, an indexer) holds it stays until that program lets go, but refuses every
// open with "access denied"; the status beneath says why. Such a file is as good as gone.
Error openError(const QString& fileName) {
    const DWORD code = GetLastError();
    if (code == ERROR_ACCESS_DENIED && RtlGetLastNtStatus() == kDeletePending) {
        return makeError(ErrorNumber::FileNotFound, fileName,
                         PlatformText::tr("it is being deleted: another program still has it "
                                          "open"));
    }
    return errorFor(code, fileName);
}

Result<std::unique_ptr<FileHandle>> adopt(HANDLE handle, const QString& fileName, OpenMode mode) {
    if (handle == INVALID_HANDLE_VALUE) {
        return openError(fileName);
    }
    auto adopted = std::make_unique<WindowsHandle>(handle, fileName);
    if (Status check = checkOpened(handle, fileName, mode); check.failed()) {
        return check.error();
    }
    return std::unique_ptr<FileHandle>(std::move(adopted));
}

// A folder (which CreateFileW opens only for its attributes) is told as such.
Status refuseFolder(const QString& fileName) {
    const DWORD attributes = GetFileAttributesW(wide(fileName).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return notRegularFile(fileName, PlatformText::tr("a folder"));
    }
    return {};
}

// Opened for its attributes alone, a folder included, without following a last link.
HANDLE openForAttributes(const QString& fileName) {
    return CreateFileW(wide(fileName).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

} // namespace

Result<std::unique_ptr<FileHandle>> DiskFiles::open(const QString& fileName, OpenMode mode) {
    if (Status check = refuseFolder(fileName); check.failed()) {
        return check.error();
    }
    const DWORD access = mode == OpenMode::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    // The program's own files are opened as they are, a link as a link, never followed.
    const DWORD flags =
        FILE_ATTRIBUTE_NORMAL | (mode == OpenMode::OwnFile ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    return adopt(CreateFileW(wide(fileName).c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                             flags, nullptr),
                 fileName, mode);
}

Result<std::unique_ptr<FileHandle>> DiskFiles::create(const QString& fileName) {
    // CREATE_NEW refuses any name that is taken, a link to nothing included.
    const HANDLE handle =
        CreateFileW(wide(fileName).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return lastError(fileName); // a name pending deletion cannot be made again: refused
    }
    return adopt(handle, fileName, OpenMode::OwnFile);
}

Result<FileIdentity> DiskFiles::identityOf(const QString& fileName) {
    const HANDLE handle = openForAttributes(fileName);
    if (handle == INVALID_HANDLE_VALUE) {
        return openError(fileName);
    }
    auto identity = identityOfHandle(handle, fileName);
    CloseHandle(handle);
    return identity;
}

ReadOnly DiskFiles::readOnly(const QString& fileName) {
    const HANDLE handle = openForAttributes(fileName);
    if (handle == INVALID_HANDLE_VALUE) {
        return ReadOnly::No; // not there, or not known: the save will say
    }
    DWORD flags = 0;
    const bool medium = GetVolumeInformationByHandleW(handle, nullptr, 0, nullptr, nullptr, &flags,
                                                      nullptr, 0) != 0 &&
                        (flags & FILE_READ_ONLY_VOLUME) != 0;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool marked = GetFileInformationByHandle(handle, &info) != 0 &&
                        (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    CloseHandle(handle);
    return medium ? ReadOnly::Medium : marked ? ReadOnly::File : ReadOnly::No;
}

// The file's final path, links and short names resolved and in its true case, or while no
// file has that name, the folder's and its own name.
QString DiskFiles::knownName(const QString& fileName) {
    const QFileInfo info(fileName);
    const HANDLE handle = openForAttributes(fileName);
    if (handle == INVALID_HANDLE_VALUE) {
        const QString folder = info.absolutePath();
        return folder == info.absoluteFilePath()
                   ? QDir::cleanPath(info.absoluteFilePath())
                   : QDir(knownName(folder)).filePath(info.fileName());
    }
    std::wstring path(32768, L'\0');
    const DWORD length =
        GetFinalPathNameByHandleW(handle, path.data(), DWORD(path.size()), FILE_NAME_NORMALIZED);
    CloseHandle(handle);
    if (length == 0 || length >= path.size()) {
        return QDir::cleanPath(info.absoluteFilePath());
    }
    QString final = QString::fromStdWString(path.substr(0, length));
    if (final.startsWith(QLatin1String("\\\\?\\UNC\\"))) {
        final = QLatin1String("\\\\") + final.mid(8);
    } else if (final.startsWith(QLatin1String("\\\\?\\"))) {
        final = final.mid(4);
    }
    return QDir::fromNativeSeparators(final);
}

namespace {

// Removes the name at once, with POSIX semantics (Windows 10 1709 and later, on NTFS): as on
// Unix, the name is gone even while others hold the file open, and nobody who lists the
// folder meanwhile finds a name that cannot be opened. False where the system or the file
// system has no such removal (FAT, exFAT, many shares): there the name stays until the
// last handle closes, which is why a record is closed before its removal is flushed.
bool removeAsOnUnix(const QString& fileName) {
    const HANDLE handle = CreateFileW(wide(fileName).c_str(), DELETE, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    // FILE_DISPOSITION_INFO_EX and FileDispositionInfoEx, which mingw-w64's headers name only
    // for later targets.
    struct {
        ULONG flags;
    } disposition{0x1 | 0x2}; // FILE_DISPOSITION_FLAG_DELETE | _POSIX_SEMANTICS
    constexpr auto kDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
    const bool removed = SetFileInformationByHandle(handle, kDispositionInfoEx, &disposition,
                                                    sizeof disposition) != 0;
    CloseHandle(handle);
    return removed;
}

} // namespace

Status DiskFiles::remove(const QString& fileName) {
    if (removeAsOnUnix(fileName)) {
        return {};
    }
    if (!DeleteFileW(wide(fileName).c_str())) {
        return lastError(fileName, [] { return PlatformText::tr("cannot remove it"); });
    }
    return {};
}

namespace {

// Renames with POSIX semantics (Windows 10 1607 and later, on NTFS): the name goes over to
// the new file even while others hold the old one open, and they go on reading the old one,
// as on Unix. False where the system or the file system has no such rename.
bool renameAsOnUnix(const QString& from, const QString& to) {
    const HANDLE handle = CreateFileW(wide(from).c_str(), DELETE | SYNCHRONIZE, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    const std::wstring target = wide(to);
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = DWORD(target.size() * sizeof(wchar_t));
    memcpy(rename->FileName, target.data(), rename->FileNameLength);
    // FileRenameInfoEx, which mingw-w64's headers name only for later targets.
    constexpr auto kRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
    const bool renamed =
        SetFileInformationByHandle(handle, kRenameInfoEx, rename, DWORD(buffer.size())) != 0;
    CloseHandle(handle);
    return renamed;
}

} // namespace

// One step, replacing what has the name, and on the disk before it returns (the caller then
// flushes the folder): never the old file removed first, which a cut would leave without
// either. Where no rename over an open file is had, MoveFileExW, which refuses while another
// program holds the old file open.
Status DiskFiles::rename(const QString& from, const QString& to) {
    if (renameAsOnUnix(from, to)) {
        return {};
    }
    if (!MoveFileExW(wide(from).c_str(), wide(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return lastError(to,
                         [&] { return PlatformText::tr("cannot put %1 in its place").arg(from); });
    }
    return {};
}

Result<QStringList> DiskFiles::makeFolder(const QString& folder) {
    const QStringList missing = fs::missingFolders(folder, [](const QString& each) {
        return GetFileAttributesW(wide(each).c_str()) != INVALID_FILE_ATTRIBUTES;
    });
    for (const QString& each : missing) {
        if (!CreateDirectoryW(wide(each).c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS) {
            return lastError(each, [] { return PlatformText::tr("cannot create this folder"); });
        }
    }
    return missing;
}

// NTFS logs every change to a folder's names in its journal before it is done, so a name
// made or removed is there after a power cut once the file system's journal is on the disk;
// a folder opened for writing can be flushed as a file can, which puts that journal there.
// Where the system will not open or flush a folder so (FAT, network shares), it says so:
// nothing more is offered, and the caller tells the user once.
Status DiskFiles::flushFolder(const QString& folder) {
    const HANDLE handle = CreateFileW(wide(folder).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    DWORD code = handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (handle != INVALID_HANDLE_VALUE) {
        code = FlushFileBuffers(handle) != 0 ? ERROR_SUCCESS : GetLastError();
        CloseHandle(handle);
    }
    if (code == ERROR_SUCCESS) {
        return {};
    }
    Error error =
        errorFor(code, folder, PlatformText::tr("cannot put its list of files on the disk"));
    error.notOffered = code == ERROR_ACCESS_DENIED || code == ERROR_INVALID_FUNCTION;
    return error;
}

Result<QStringList> DiskFiles::namesIn(const QString& folder, const QString& suffix) {
    const QFileInfo info(folder);
    if (!info.exists()) {
        return QStringList();
    }
    // An empty list from a folder that cannot be read would hide what is in it.
    if (!info.isDir() || !info.isReadable()) {
        return makeError(ErrorNumber::PathFileAccess, folder,
                         PlatformText::tr("cannot list this folder"));
    }
    return QDir(folder).entryList({QLatin1Char('*') + suffix},
                                  QDir::Files | QDir::NoSymLinks | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

} // namespace tavrel
