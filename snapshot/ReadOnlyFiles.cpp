// SPDX-License-Identifier: MIT
#include "snapshot/ReadOnlyFiles.h"

#include "platform/PathBytes.h"
#include "platform/Translations.h"

namespace tavrel {

// Chooses the notice's wording by why: Medium blames the disk, and any other reason but No blames
// the file's own marks or permissions.
QString readOnlyNotice(ReadOnly why, const QString& fileName) {
    // No means the snapshot can be written, so the caller gets an empty string and has nothing to
    // show.
    if (why == ReadOnly::No) {
        return {};
    }
    const QString notice =
        why == ReadOnly::Medium
            ? SnapshotText::tr("%1 is on a disk that cannot be written (a write-protected stick "
                               "or card, a disc, or a read-only mount): its values can be "
                               "looked at, but not saved there. To change them, copy the "
                               "snapshot to a writable disk and open the copy.")
            : SnapshotText::tr("%1 can only be read (it is marked read-only, or you may not "
                               "write it): its values can be looked at, but not saved. To "
                               "change them, allow writing it (its properties or "
                               "permissions), or copy it and open the copy.");
    // %1 takes the file name as shownPath renders it, not the raw path given.
    return notice.arg(shownPath(fileName));
}

// Medium asks for the disk to be made writable, and any other reason asks for the file itself to
// be made writable.
QString readOnlyAdvice(ReadOnly why, const QString& systemWords) {
    if (why == ReadOnly::Medium) {
        // A copy elsewhere would not get the values back: the disk itself must take them.
        return SnapshotText::tr("the disk it is on cannot be written now (%1). Make the disk "
                                "writable again (a stick's lock switch, or mounting it for "
                                "writing) and load it again.")
            .arg(systemWords);
    }
    // systemWords fill %1 as given, so the system's own reason stands inside the sentence.
    return SnapshotText::tr("it cannot be opened for writing (%1). Make it writable and load it "
                            "again.")
        .arg(systemWords);
}

} // namespace tavrel
