// SPDX-License-Identifier: MIT
#include "platform/Error.h"

#include "platform/PathBytes.h"
#include "platform/Translations.h"

#include <array>

namespace tavrel {

namespace {

// The text is only marked for translation in the "Platform" context; description translates it
// each time it is looked up.
struct Description {
    ErrorNumber number;
    const char* text;
};

constexpr std::array kDescriptions{
    Description{ErrorNumber::Overflow, QT_TRANSLATE_NOOP("Platform", "Overflow")},
    Description{ErrorNumber::TypeMismatch, QT_TRANSLATE_NOOP("Platform", "Type mismatch")},
    Description{ErrorNumber::BadFileName, QT_TRANSLATE_NOOP("Platform", "Bad file name or number")},
    Description{ErrorNumber::FileNotFound, QT_TRANSLATE_NOOP("Platform", "File not found")},
    Description{ErrorNumber::DeviceIO, QT_TRANSLATE_NOOP("Platform", "Device I/O error")},
    Description{ErrorNumber::FileAlreadyExists,
                QT_TRANSLATE_NOOP("Platform", "File already exists")},
    Description{ErrorNumber::DiskFull, QT_TRANSLATE_NOOP("Platform", "Disk full")},
    Description{ErrorNumber::InputPastEnd, QT_TRANSLATE_NOOP("Platform", "Input past end of file")},
    Description{ErrorNumber::PermissionDenied, QT_TRANSLATE_NOOP("Platform", "Permission denied")},
    Description{ErrorNumber::PathFileAccess,
                QT_TRANSLATE_NOOP("Platform", "Path/File access error")},
    Description{ErrorNumber::PathNotFound, QT_TRANSLATE_NOOP("Platform", "Path not found")},
    Description{ErrorNumber::BadFileFormat, QT_TRANSLATE_NOOP("Platform", "Invalid file format")},
};

} // namespace

// A linear search over the table; a number with no entry gives "Unknown error", not an empty text.
QString Error::description() const {
    for (const auto& entry : kDescriptions) {
        if (entry.number == number) {
            return PlatformText::tr(entry.text);
        }
    }
    return PlatformText::tr("Unknown error");
}

// The first line is "Error <code>: <description>.". When both subject and detail exist, a second
// line gives "subject: detail"; when only one exists, the second line holds just that one. For
// example, BadFileName with subject "File number 3" and detail "no file is open under this number"
// gives a second line of "File number 3: no file is open under this number".
QString Error::text() const {
    QString result = PlatformText::tr("Error %1: %2.").arg(code()).arg(description());
    // A name's bytes that are no text are shown as such, not as a look-alike character.
    const QString shown = shownPath(subject);
    if (!shown.isEmpty() && !detail.isEmpty()) {
        result += QStringLiteral("\n%1: %2").arg(shown, detail);
    } else if (!shown.isEmpty() || !detail.isEmpty()) {
        result += QLatin1Char('\n') + shown + detail;
    }
    return result;
}

// Subject and detail are taken by value and moved into the Error, so callers can pass temporaries
// without copying them twice.
Error makeError(ErrorNumber number, QString subject, QString detail) {
    return Error{number, std::move(subject), std::move(detail)};
}

} // namespace tavrel
