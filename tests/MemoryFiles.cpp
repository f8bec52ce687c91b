// SPDX-License-Identifier: MIT
#include "tests/MemoryFiles.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace tavrel::test {

namespace {

QString folderOf(const QString& name) {
    return QFileInfo(name).path();
}

Error badNumber(int number) {
    return makeError(ErrorNumber::BadFileName, QStringLiteral("File number %1").arg(number),
                     QStringLiteral("no file is open under this number"));
}

} // namespace

quint64 MemoryDisk::inodeOf(const QString& name) {
    if (!inodes_.contains(name)) {
        // An inode still open is not free yet, on a disk as here.
        const auto isOpen = [this](quint64 inode) {
            return std::any_of(open_.begin(), open_.end(),
                               [inode](const Handle& each) { return each.inode == inode; });
        };
        quint64 inode = 0;
        for (qsizetype i = freed_.size() - 1; reuseInodes && inode == 0 && i >= 0; --i) {
            if (!isOpen(freed_[i])) {
                inode = freed_.takeAt(i);
            }
        }
        if (inode == 0) {
            inode = nextInode_++;
        }
        inodes_.insert(name, inode);
        births_[inode] = ++clock_;
    }
    return inodes_.value(name);
}

void MemoryDisk::unlinkInode(quint64 inode) {
    if (inode != 0) {
        freed_.removeAll(inode);
        freed_.append(inode);
    }
}

FileIdentity MemoryDisk::identityOfInode(quint64 inode, qint64 size) const {
    FileIdentity identity{1, inode, size};
    identity.birth = births_.value(inode);
    return identity;
}

void MemoryDisk::put(const QString& name, const QByteArray& bytes) {
    files[name] = bytes;
    const quint64 inode = inodeOf(name);
    durable_[inode] = bytes;
    durableNames_[name] = inode;
}

std::unique_ptr<MemoryDisk> MemoryDisk::afterKill() const {
    auto after = std::make_unique<MemoryDisk>();
    after->files = files;
    after->inodes_ = inodes_;
    after->durable_ = durable_;
    after->durableNames_ = durableNames_;
    after->pending_ = pending_;
    after->created_ = created_;
    after->durableFolders_ = durableFolders_;
    after->nextInode_ = nextInode_;
    after->births_ = births_;
    after->freed_ = freed_;
    after->clock_ = clock_;
    after->reuseInodes = reuseInodes;
    return after;
}

// Whether a folder, and every folder holding it, is on the disk itself.
bool MemoryDisk::onDiskItself(const QString& folder) const {
    for (QString each = folder; created_.contains(each); each = folderOf(each)) {
        if (!durableFolders_.contains(each)) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<MemoryDisk> MemoryDisk::afterPowerCut(const QList<bool>& kept) const {
    auto after = std::make_unique<MemoryDisk>();
    after->durable_ = durable_;
    for (qsizetype i = 0; i < pending_.size(); ++i) {
        if (kept.value(i, false)) {
            QByteArray& bytes = after->durable_[pending_[i].inode];
            const qint64 end = pending_[i].position - 1 + pending_[i].bytes.size();
            if (end > bytes.size()) {
                bytes.resize(end, '\0');
            }
            bytes.replace(pending_[i].position - 1, pending_[i].bytes.size(), pending_[i].bytes);
        }
    }
    for (auto it = durableNames_.cbegin(); it != durableNames_.cend(); ++it) {
        if (onDiskItself(folderOf(it.key()))) {
            after->files[it.key()] = after->durable_.value(it.value());
            after->inodes_[it.key()] = it.value();
            after->durableNames_[it.key()] = it.value();
        }
    }
    for (const QString& folder : created_) {
        if (onDiskItself(folder)) {
            after->created_.insert(folder);
            after->durableFolders_.insert(folder);
        }
    }
    after->nextInode_ = nextInode_;
    after->births_ = births_;
    after->freed_ = freed_;
    after->clock_ = clock_;
    after->reuseInodes = reuseInodes;
    return after;
}

bool MemoryDisk::folderExists(const QString& folder) const {
    if (folder == QLatin1String("/") || folder == QLatin1String(".") || created_.contains(folder)) {
        return true;
    }
    // A folder the test's own files stand in was there before the program ran.
    const QString inside = folder + QLatin1Char('/');
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (it.key().startsWith(inside) && !created_.contains(folderOf(it.key()))) {
            return true;
        }
    }
    return false;
}

Status MemoryDisk::rename(const QString& from, const QString& to) {
    if (!files.contains(from)) {
        return makeError(ErrorNumber::FileNotFound, from, qt_error_string(ENOENT));
    }
    if (!folderExists(folderOf(to))) {
        return makeError(ErrorNumber::PathNotFound, to, qt_error_string(ENOENT));
    }
    const quint64 replaced = inodes_.value(to);
    if (replaced != 0) {
        unlinked_[replaced] = files.value(to);
        unlinkInode(replaced);
    }
    const quint64 moved = inodeOf(from);
    inodes_.remove(from);
    files[to] = files.take(from);
    inodes_[to] = moved;
    return {};
}

int MemoryDisk::freeFile() {
    for (int number = 1; number <= kMaxNumber; ++number) {
        if (open_[number].inode == 0) {
            return number;
        }
    }
    return 0;
}

Result<MemoryDisk::Handle*> MemoryDisk::handle(int number) {
    if (number < 1 || number > kMaxNumber || open_[number].inode == 0) {
        return badNumber(number);
    }
    return &open_[number];
}

QByteArray& MemoryDisk::bytesOf(const Handle& handle) {
    if (inodes_.value(handle.name) == handle.inode && files.contains(handle.name)) {
        return files[handle.name];
    }
    return unlinked_[handle.inode];
}

Status MemoryDisk::open(const QString& fileName, int number, OpenMode mode) {
    if (number < 1 || number > kMaxNumber || open_[number].inode != 0) {
        return makeError(ErrorNumber::BadFileName, fileName, QStringLiteral("number in use"));
    }
    if (!files.contains(fileName)) {
        return makeError(ErrorNumber::FileNotFound, fileName);
    }
    open_[number] = {inodeOf(fileName), fileName, mode != OpenMode::Read};
    return {};
}

Status MemoryDisk::create(const QString& fileName, int number) {
    if (number < 1 || number > kMaxNumber || open_[number].inode != 0) {
        return makeError(ErrorNumber::BadFileName, fileName, QStringLiteral("number in use"));
    }
    if (!folderExists(folderOf(fileName))) {
        return makeError(ErrorNumber::PathNotFound, fileName, qt_error_string(ENOENT));
    }
    if (files.contains(fileName)) {
        return makeError(ErrorNumber::FileAlreadyExists, fileName, qt_error_string(EEXIST));
    }
    files[fileName].clear();
    open_[number] = {inodeOf(fileName), fileName, true};
    return {};
}

Result<qint64> MemoryDisk::length(int number) {
    const auto open = handle(number);
    if (!open.ok()) {
        return open.error();
    }
    if (failLength) {
        return makeError(ErrorNumber::DeviceIO, open.value()->name, qt_error_string(EIO));
    }
    return bytesOf(*open.value()).size();
}

Result<QByteArray> MemoryDisk::read(int number, qint64 position, int count) {
    const auto open = handle(number);
    if (!open.ok()) {
        return open.error();
    }
    const QByteArray& data = bytesOf(*open.value());
    if (position < 1 || position - 1 + count > data.size()) {
        return makeError(ErrorNumber::InputPastEnd, open.value()->name);
    }
    return data.mid(position - 1, count);
}

Status MemoryDisk::write(int number, qint64 position, quint8 byte) {
    return writeBlock(number, position, QByteArray(1, static_cast<char>(byte)));
}

Status MemoryDisk::writeBlock(int number, qint64 position, const QByteArray& bytes) {
    const auto open = handle(number);
    if (!open.ok()) {
        return open.error();
    }
    if (!open.value()->writable) {
        return makeError(ErrorNumber::PermissionDenied, open.value()->name, qt_error_string(EBADF));
    }
    QByteArray& data = bytesOf(*open.value());
    if (position < 1) {
        return makeError(ErrorNumber::BadFileName, open.value()->name);
    }
    if (position - 1 + bytes.size() > data.size()) {
        data.resize(position - 1 + bytes.size(), '\0');
    }
    data.replace(position - 1, bytes.size(), bytes);
    pending_.append({open.value()->inode, position, bytes});
    return {};
}

Status MemoryDisk::flush(int number) {
    const auto open = handle(number);
    if (!open.ok()) {
        return open.error();
    }
    const quint64 inode = open.value()->inode;
    durable_[inode] = bytesOf(*open.value());
    pending_.removeIf([inode](const Pending& write) { return write.inode == inode; });
    return {};
}

Status MemoryDisk::close(int number) {
    const auto open = handle(number);
    if (!open.ok()) {
        return open.error();
    }
    *open.value() = {};
    return {};
}

Result<FileIdentity> MemoryDisk::identity(int number) {
    const auto open = handle(number);
    if (!open.ok()) {
        return open.error();
    }
    return identityOfInode(open.value()->inode, bytesOf(*open.value()).size());
}

Result<FileIdentity> MemoryDisk::identityOf(const QString& fileName) {
    if (!files.contains(fileName)) {
        return makeError(ErrorNumber::FileNotFound, fileName, qt_error_string(ENOENT));
    }
    return identityOfInode(inodeOf(fileName), files.value(fileName).size());
}

Status MemoryDisk::lock(int number, std::chrono::milliseconds, Lock) {
    return handle(number).ok() ? Status{} : Status{badNumber(number)};
}

Status MemoryDisk::remove(const QString& fileName) {
    if (!files.contains(fileName)) {
        return makeError(ErrorNumber::FileNotFound, fileName, qt_error_string(ENOENT));
    }
    const quint64 inode = inodes_.take(fileName);
    unlinked_[inode] = files.take(fileName);
    unlinkInode(inode);
    return {};
}

Result<QStringList> MemoryDisk::makeFolder(const QString& folder) {
    QStringList made;
    for (QString each = folder; !folderExists(each); each = folderOf(each)) {
        made.prepend(each);
    }
    for (const QString& each : made) {
        created_.insert(each);
    }
    return made;
}

Result<QStringList> MemoryDisk::namesIn(const QString& folder, const QString& suffix) {
    QStringList names;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (folderOf(it.key()) == folder && it.key().endsWith(suffix)) {
            names << it.key().mid(folder.size() + 1);
        }
    }
    names.sort();
    return names;
}

Status MemoryDisk::flushFolder(const QString& folder) {
    for (const QString& each : std::as_const(created_)) {
        if (folderOf(each) == folder) {
            durableFolders_.insert(each);
        }
    }
    for (auto it = durableNames_.begin(); it != durableNames_.end();) {
        it = folderOf(it.key()) == folder ? durableNames_.erase(it) : std::next(it);
    }
    for (auto it = inodes_.cbegin(); it != inodes_.cend(); ++it) {
        if (folderOf(it.key()) == folder && files.contains(it.key())) {
            durableNames_.insert(it.key(), it.value());
        }
    }
    return {};
}

} // namespace tavrel::test
