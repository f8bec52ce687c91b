// SPDX-License-Identifier: MIT
#include "platform/windows/ReparseKind.h"

#include "platform/Translations.h"

namespace tavrel {

namespace {

// The tags as the Windows SDK numbers them; a cloud folder's placeholders carry their
// provider's flags in bits 12 to 15 of one tag.
constexpr quint32 kMountPoint = 0xA0000003;
constexpr quint32 kSymbolicLink = 0xA000000C;
constexpr quint32 kDeduplicated = 0x80000013;
constexpr quint32 kCloud = 0x9000001A;
constexpr quint32 kCloudFlags = 0x0000F000;
constexpr quint32 kAppAlias = 0x8000001B;
constexpr quint32 kLinuxSymbolicLink = 0xA000001D;

} // namespace

QString reparseKind(quint32 tag) {
    if ((tag & ~kCloudFlags) == kCloud) {
        return PlatformText::tr("a placeholder of a cloud storage folder, whose contents may "
                                "not be on this computer");
    }
    switch (tag) {
    case kSymbolicLink:
        return PlatformText::tr("a symbolic link");
    case kLinuxSymbolicLink:
        return PlatformText::tr("a symbolic link made by a Linux program");
    case kMountPoint:
        return PlatformText::tr("a junction (a link to a folder)");
    case kDeduplicated:
        return PlatformText::tr("a file the system keeps deduplicated");
    case kAppAlias:
        return PlatformText::tr("an app's alias");
    default:
        return PlatformText::tr("a reparse point of another kind (tag 0x%1)")
            .arg(tag, 8, 16, QLatin1Char('0'));
    }
}

} // namespace tavrel
