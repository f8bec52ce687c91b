// SPDX-License-Identifier: MIT
#include "tests/MemoryFiles.h"

#include "tests/FaultyFiles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace tavrel::test {

namespace {

QString folderOf(const QString& name) {
    // QFileInfo::path gives the part before the last slash: "/d/a.sav" gives "/d", a bare name
    // gives ".", and "/" gives itself.
    return QFileInfo(name).path();
}

} // namespace

// A file open on the memory disk: it reads and writes the bytes its name stood for when it
// was opened, even once the name is removed or given to another file.
class MemoryDisk::Handle final : public FileHandle {
public:
    Handle(MemoryDisk& disk, quint64 inode, QString name, bool writable)
        : disk_(disk), inode_(inode), name_(std::move(name)), writable_(writable) {
        // Every handle joins the disk's open list, which isOpen, lockHolder and closed() consult;
        // close() takes it out again.
        disk_.open_.push_back(this);
    }
    ~Handle() override { close(); }

    quint64 inode() const { return inode_; }
    std::optional<Lock> held() const { return lock_; }

    Result<QByteArray> read(qint64 offset, int count) override {
        if (Status open = checkOpen(); open.failed()) {
            return open.error();
        }
        const QByteArray& data = bytes();
        // A read must lie wholly inside the file: 4 bytes at offset 10 of a 12-byte file fail with
        // InputPastEnd rather than returning 2.
        if (offset < 0 || offset + count > data.size()) {
            return makeError(ErrorNumber::InputPastEnd, name_);
        }
        return data.mid(offset, count);
    }
    Status write(qint64 offset, const QByteArray& written) override {
        if (Status open = checkOpen(); open.failed()) {
            return open;
        }
        if (!writable_) {
            // A handle opened for reading refuses writes with the system's text for a bad
            // descriptor.
            return makeError(ErrorNumber::PermissionDenied, name_, qt_error_string(EBADF));
        }
        if (offset < 0) {
            return makeError(ErrorNumber::BadFileName, name_);
        }
        QByteArray& data = bytes();
        // Writing past the end grows the file, filling any gap with zero bytes.
        if (offset + written.size() > data.size()) {
            data.resize(offset + written.size(), '\0');
        }
        data.replace(offset, written.size(), written);
        // Each write also stays pending until a flush of this inode, so afterPowerCut can choose
        // which writes reached the disk.
        disk_.pending_.append({inode_, offset, written});
        return {};
    }
    Status flush() override {
        if (Status open = checkOpen(); open.failed()) {
            return open;
        }
        // The current bytes become durable, and this inode's pending writes, now part of them, are
        // dropped.
        disk_.durable_[inode_] = bytes();
        disk_.pending_.removeIf([this](const Pending& write) { return write.inode == inode_; });
        return {};
    }
    Result<FileIdentity> identity() override {
        if (Status open = checkOpen(); open.failed()) {
            return open.error();
        }
        // With failLength set, every identity call on an open file fails as a failing disk would.
        if (disk_.failLength) {
            return makeError(ErrorNumber::DeviceIO, name_, diskFailure());
        }
        return disk_.identityOfInode(inode_, bytes().size());
    }
    Status lock(std::chrono::milliseconds wait, Lock kind) override {
        if (Status open = checkOpen(); open.failed()) {
            return open;
        }
        // A conflicting lock is not really waited for: the wait is added to waited, and
        // whileWaiting may change the disk, for example release the holder, before the check is
        // made again.
        if (disk_.lockHolder(*this, kind) != nullptr) {
            disk_.waited += wait;
            if (disk_.whileWaiting) {
                disk_.whileWaiting(wait);
            }
        }
        if (const Handle* holder = disk_.lockHolder(*this, kind)) {
            // Still held: the refusal names the kind of lock the holder has.
            return lockRefused(name_, *holder->held());
        }
        lock_ = kind;
        return {};
    }
    Status close() override {
        if (inode_ != 0) {
            // The handle leaves the open list before closed() runs, because closed() finishes a
            // pending deletion only once no handle on the inode remains.
            std::erase(disk_.open_, this);
            disk_.closed(std::exchange(inode_, 0));
            lock_.reset();
        }
        return {};
    }

private:
    Status checkOpen() const {
        if (inode_ == 0) {
            return makeError(ErrorNumber::BadFileName, name_, QStringLiteral("not open"));
        }
        return {};
    }
    QByteArray& bytes() { return disk_.bytesOf(inode_, name_); }

    MemoryDisk& disk_;
    quint64 inode_; // 0 once closed
    QString name_;
    bool writable_;
    std::optional<Lock> lock_;
};

bool MemoryDisk::isOpen(quint64 inode) const {
    return std::any_of(open_.begin(), open_.end(),
                       [inode](const Handle* each) { return each->inode() == inode; });
}

void MemoryDisk::unlinkName(const QString& name) {
    const quint64 inode = inodes_.take(name);
    // The bytes move to unlinked_ under the inode, so handles still open on it keep reading and
    // writing them after the name is gone.
    unlinked_[inode] = files.take(name);
    unlinkInode(inode);
}

void MemoryDisk::closed(quint64 inode) {
    if (isOpen(inode)) {
        return;
    }
    // Iterates over a copy because matching names are removed from pendingDeletion_ inside the
    // loop; every name pending on this inode is unlinked once its last handle has closed.
    for (const QString& name : QSet<QString>(pendingDeletion_)) {
        if (inodes_.value(name) == inode) {
            pendingDeletion_.remove(name);
            unlinkName(name);
        }
    }
}

// Windows refuses every open of a name pending deletion ("access denied").
Status MemoryDisk::refusePending(const QString& name) const {
    // pendingOpens turns this refusal off and lets calls on a pending name through.
    if (pendingDeletion_.contains(name) && !pendingOpens) {
        return makeError(ErrorNumber::PermissionDenied, name,
                         QStringLiteral("Access is denied (pending deletion)."));
    }
    return {};
}

// As the file layer tells an open of a name pending deletion: as good as gone.
Status MemoryDisk::refusePendingOpen(const QString& name) const {
    if (refusePending(name).failed()) {
        return makeError(ErrorNumber::FileNotFound, name,
                         QStringLiteral("it is being deleted: another program still has it "
                                        "open"));
    }
    return {};
}

Status MemoryDisk::refuseHeld(const QString& name) {
    for (auto it = heldFor.begin(); it != heldFor.end(); ++it) {
        // heldFor counts refusals by name prefix: with an entry of 2 for "/d/game", the first two
        // calls on names starting with it fail as held by another program, and the third goes
        // through.
        if (name.startsWith(it.key()) && it.value() > 0) {
            --it.value();
            Error error = makeError(ErrorNumber::PermissionDenied, name,
                                    QStringLiteral("The process cannot access the file because "
                                                   "it is being used by another process."));
            error.heldByAnother = true;
            return error;
        }
    }
    return {};
}

quint64 MemoryDisk::inodeOf(const QString& name) {
    if (!inodes_.contains(name)) {
        // An inode still open is not free yet, on a disk as here.
        quint64 inode = 0;
        // Freed inodes are tried newest first; with reuseInodes off, or none usable, a fresh
        // number is taken.
        for (qsizetype i = freed_.size() - 1; reuseInodes && inode == 0 && i >= 0; --i) {
            if (!isOpen(freed_[i])) {
                inode = freed_.takeAt(i);
            }
        }
        if (inode == 0) {
            inode = nextInode_++;
        }
        inodes_.insert(name, inode);
        // Each new name gets a later birth from the disk's clock, so a reused inode still shows a
        // different birth.
        births_[inode] = ++clock_;
    }
    return inodes_.value(name);
}

void MemoryDisk::unlinkInode(quint64 inode) {
    if (inode != 0) {
        freed_.removeAll(inode);
        // Removing before appending moves an inode freed again to the end, where inodeOf looks
        // first; inode 0 stands for none and is ignored.
        freed_.append(inode);
    }
}

FileIdentity MemoryDisk::identityOfInode(quint64 inode, qint64 size) const {
    FileIdentity identity{volume, inode, size};
    // volumeSerials, noBirths and numbersAfresh let a test take away what an identity can rely on:
    // a lasting volume, a birth, and lasting file numbers.
    identity.lastingVolume = volumeSerials;
    identity.birth = noBirths ? 0 : births_.value(inode);
    identity.lastingNumbers = !numbersAfresh;
    return identity;
}

void MemoryDisk::put(const QString& name, const QByteArray& bytes) {
    files[name] = bytes;
    const quint64 inode = inodeOf(name);
    // A file put here has its bytes and its name durable at once, as if it had been flushed.
    durable_[inode] = bytes;
    durableNames_[name] = inode;
}

std::unique_ptr<MemoryDisk> MemoryDisk::afterKill() const {
    // The new disk starts with no open handles, and heldFor, failLength, unflushable, waited and
    // whileWaiting are not copied.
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
    after->noBirths = noBirths;
    after->numbersAfresh = numbersAfresh;
    after->windowsRules = windowsRules;
    after->pendingOpens = pendingOpens;
    after->scannerHolds = scannerHolds;
    after->readOnlyFiles = readOnlyFiles;
    after->volume = volume;
    after->volumeSerials = volumeSerials;
    // The killed program's handles are closed: the names it removed go now, but for those
    // the scanner still holds.
    for (const QString& name : pendingDeletion_) {
        const quint64 inode = inodes_.value(name);
        // A name whose inode a scanner handle holds is not unlinked; the new disk has no pending
        // deletions, so that name simply stays.
        if (std::none_of(scanned_.begin(), scanned_.end(),
                         [inode](const auto& each) { return each->inode() == inode; })) {
            after->unlinkName(name);
        }
    }
    return after;
}

std::unique_ptr<MemoryDisk> MemoryDisk::afterRemount() const {
    auto after = afterKill();
    after->pending_.clear();
    after->unlinked_.clear();
    after->durableFolders_ = created_;
    // Names are sorted, and each takes the inode of the name before it, the first taking the last
    // one's: a, b, c with inodes 1, 2, 3 become 3, 1, 2, so with two or more names every file gets
    // a new number.
    QStringList names = after->inodes_.keys();
    names.sort();
    QHash<QString, quint64> renumbered;
    for (qsizetype i = 0; i < names.size(); ++i) {
        renumbered[names[i]] = inodes_.value(names[(i + names.size() - 1) % names.size()]);
    }
    after->inodes_ = renumbered;
    after->durableNames_ = renumbered;
    // After a remount every file's current bytes are durable and every created folder is on the
    // disk, as after a clean unmount; pending and unlinked bytes and freed numbers are dropped.
    after->durable_.clear();
    after->births_.clear(); // a birth stays with its file, whatever number it gets
    for (auto it = renumbered.cbegin(); it != renumbered.cend(); ++it) {
        after->durable_[it.value()] = files.value(it.key());
        after->births_[it.value()] = births_.value(inodes_.value(it.key()));
    }
    after->freed_.clear();
    return after;
}

// Whether a folder, and every folder holding it, is on the disk itself.
bool MemoryDisk::onDiskItself(const QString& folder) const {
    // Walks up through the folders the program created; the first folder it did not create was
    // there before and ends the walk as on the disk.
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
        // kept chooses, by index in pending_, which writes reached the disk, and an index beyond
        // kept counts as lost; writes are applied in order, so a later kept write overlays an
        // earlier one.
        if (kept.value(i, false)) {
            QByteArray& bytes = after->durable_[pending_[i].inode];
            const qint64 end = pending_[i].offset + pending_[i].bytes.size();
            if (end > bytes.size()) {
                bytes.resize(end, '\0');
            }
            bytes.replace(pending_[i].offset, pending_[i].bytes.size(), pending_[i].bytes);
        }
    }
    for (auto it = durableNames_.cbegin(); it != durableNames_.cend(); ++it) {
        // Only names that were durable, in a folder that reached the disk, survive; each shows its
        // inode's durable bytes, so an unflushed rename or create is lost.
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
    after->noBirths = noBirths;
    after->numbersAfresh = numbersAfresh;
    after->windowsRules = windowsRules;
    after->pendingOpens = pendingOpens;
    after->scannerHolds = scannerHolds;
    after->readOnlyFiles = readOnlyFiles;
    after->volume = volume;
    after->volumeSerials = volumeSerials;
    return after;
}

bool MemoryDisk::folderExists(const QString& folder) const {
    // A root ("/", "C:/") and the current folder are their own folders, and always there.
    if (folderOf(folder) == folder || created_.contains(folder)) {
        return true;
    }
    // A folder the test's own files stand in was there before the program ran.
    const QString inside = folder + QLatin1Char('/');
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // Any test file below folder whose own folder the program did not create shows that folder
        // was there before.
        if (it.key().startsWith(inside) && !created_.contains(folderOf(it.key()))) {
            return true;
        }
    }
    return false;
}

Status MemoryDisk::rename(const QString& from, const QString& to) {
    if (Status held = refuseHeld(to); held.failed()) {
        return held;
    }
    if (!files.contains(from)) {
        return makeError(ErrorNumber::FileNotFound, from, qt_error_string(ENOENT));
    }
    if (Status pending = refusePending(from); pending.failed()) {
        return pending;
    }
    // Under Windows rules, a target pending deletion or held open by a handle cannot be replaced.
    if (windowsRules &&
        (pendingDeletion_.contains(to) || (inodes_.contains(to) && isOpen(inodes_.value(to))))) {
        return makeError(ErrorNumber::PermissionDenied, to,
                         QStringLiteral("Access is denied (another handle holds it open)."));
    }
    if (!folderExists(folderOf(to))) {
        return makeError(ErrorNumber::PathNotFound, to, qt_error_string(ENOENT));
    }
    const quint64 replaced = inodes_.value(to);
    // The replaced file's bytes move to unlinked_ so handles open on it still see them, and its
    // inode is freed for reuse.
    if (replaced != 0) {
        unlinked_[replaced] = files.value(to);
        unlinkInode(replaced);
    }
    const quint64 moved = inodeOf(from);
    // The moved file keeps its inode; durableNames_ is not touched, so until flushFolder the
    // durable names still show the state before the rename.
    inodes_.remove(from);
    files[to] = files.take(from);
    inodes_[to] = moved;
    return {};
}

MemoryDisk::MemoryDisk() = default;

MemoryDisk::~MemoryDisk() {
    // A file still open when its disk goes reaches it no more.
    for (Handle* each : std::vector<Handle*>(open_)) {
        each->close();
    }
}

const MemoryDisk::Handle* MemoryDisk::lockHolder(const Handle& wanting, Lock kind) const {
    for (const Handle* each : open_) {
        const bool conflicts =
            each->held() && (kind == Lock::Exclusive || *each->held() == Lock::Exclusive);
        if (each != &wanting && each->inode() == wanting.inode() && conflicts) {
            return each;
        }
    }
    return nullptr;
}

QByteArray& MemoryDisk::bytesOf(quint64 inode, const QString& name) {
    // If the name still stands for this inode, the live file is used; otherwise the bytes the
    // handle opened live on in unlinked_, which are empty if none were stored there.
    if (inodes_.value(name) == inode && files.contains(name)) {
        return files[name];
    }
    return unlinked_[inode];
}

Result<std::unique_ptr<FileHandle>> MemoryDisk::open(const QString& fileName, OpenMode mode) {
    if (Status held = refuseHeld(fileName); held.failed()) {
        return held.error();
    }
    if (!files.contains(fileName)) {
        return makeError(ErrorNumber::FileNotFound, fileName);
    }
    if (Status pending = refusePendingOpen(fileName); pending.failed()) {
        return pending.error();
    }
    // An open for writing of a read-only name fails, and the text says whether the medium or the
    // file is read-only.
    if (mode != OpenMode::Read && readOnly(fileName) != ReadOnly::No) {
        return makeError(ErrorNumber::PermissionDenied, fileName,
                         readOnly(fileName) == ReadOnly::Medium
                             ? QStringLiteral("Read-only file system")
                             : QStringLiteral("Permission denied"));
    }
    return std::unique_ptr<FileHandle>(
        std::make_unique<Handle>(*this, inodeOf(fileName), fileName, mode != OpenMode::Read));
}

Result<std::unique_ptr<FileHandle>> MemoryDisk::create(const QString& fileName) {
    if (Status held = refuseHeld(fileName); held.failed()) {
        return held.error();
    }
    if (!folderExists(folderOf(fileName))) {
        return makeError(ErrorNumber::PathNotFound, fileName, qt_error_string(ENOENT));
    }
    if (Status pending = refusePending(fileName); pending.failed()) {
        return pending.error();
    }
    if (files.contains(fileName)) {
        return makeError(ErrorNumber::FileAlreadyExists, fileName, qt_error_string(EEXIST));
    }
    // Creates an empty file; a name ending with scannerHolds also gets a read-only handle kept in
    // scanned_, which holds the file open as another program would.
    files[fileName].clear();
    if (!scannerHolds.isEmpty() && fileName.endsWith(scannerHolds)) {
        scanned_.push_back(std::make_unique<Handle>(*this, inodeOf(fileName), fileName, false));
    }
    return std::unique_ptr<FileHandle>(
        std::make_unique<Handle>(*this, inodeOf(fileName), fileName, true));
}

ReadOnly MemoryDisk::readOnly(const QString& fileName) {
    return readOnlyFiles.value(fileName, ReadOnly::No);
}

QString MemoryDisk::knownName(const QString& fileName) {
    // Only cleans the path, so "/d/./a//b" becomes "/d/a/b"; no link is resolved.
    return QDir::cleanPath(fileName);
}

Result<FileIdentity> MemoryDisk::identityOf(const QString& fileName) {
    if (!files.contains(fileName)) {
        return makeError(ErrorNumber::FileNotFound, fileName, qt_error_string(ENOENT));
    }
    if (Status pending = refusePendingOpen(fileName); pending.failed()) {
        return pending.error();
    }
    return identityOfInode(inodeOf(fileName), files.value(fileName).size());
}

Status MemoryDisk::remove(const QString& fileName) {
    if (Status held = refuseHeld(fileName); held.failed()) {
        return held;
    }
    if (!files.contains(fileName)) {
        return makeError(ErrorNumber::FileNotFound, fileName, qt_error_string(ENOENT));
    }
    if (Status pending = refusePending(fileName); pending.failed()) {
        return pending;
    }
    // Under Windows rules an open file is not unlinked: its name stays, refused to every open,
    // until closed() sees its last handle go.
    if (windowsRules && isOpen(inodes_.value(fileName))) {
        pendingDeletion_.insert(fileName);
        return {};
    }
    unlinkName(fileName);
    return {};
}

Result<QStringList> MemoryDisk::makeFolder(const QString& folder) {
    QStringList made;
    // Collects each missing folder up to the first existing one, outermost first: with "/a"
    // present, "/a/b/c" makes and returns "/a/b" then "/a/b/c", and a folder that already exists
    // gives an empty list.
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
            // Only direct children are listed, relative to folder: "/d/x.sav" in "/d" gives
            // "x.sav".
            names << it.key().mid(folder.size() + 1);
        }
    }
    names.sort();
    return names;
}

Status MemoryDisk::flushFolder(const QString& folder) {
    if (unflushable.contains(folder)) {
        // An unflushable folder fails, with notOffered set on the error.
        Error error = makeError(ErrorNumber::DeviceIO, folder, QStringLiteral("Invalid argument"));
        error.notOffered = true;
        return error;
    }
    for (const QString& each : std::as_const(created_)) {
        if (folderOf(each) == folder) {
            durableFolders_.insert(each);
        }
    }
    // Flushing makes the folder's child folders durable and replaces its durable names with the
    // current ones, so removes and renames in it now survive a power cut.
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
