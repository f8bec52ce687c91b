// SPDX-License-Identifier: MIT
#include "platform/Error.h"

#include <array>

namespace tavrel {

namespace {

struct Description {
    ErrorNumber number;
    const char* text;
};

constexpr std::array kDescriptions{
    Description{ErrorNumber::Overflow, "Overflow"},
    Description{ErrorNumber::TypeMismatch, "Type mismatch"},
    Description{ErrorNumber::BadFileName, "Bad file name or number"},
    Description{ErrorNumber::FileNotFound, "File not found"},
    Description{ErrorNumber::DeviceIO, "Device I/O error"},
    Description{ErrorNumber::DiskFull, "Disk full"},
    Description{ErrorNumber::InputPastEnd, "Input past end of file"},
    Description{ErrorNumber::PermissionDenied, "Permission denied"},
    Description{ErrorNumber::PathFileAccess, "Path/File access error"},
    Description{ErrorNumber::PathNotFound, "Path not found"},
    Description{ErrorNumber::BadFileFormat, "Invalid file format"},
};

} // namespace

QString Error::description() const {
    for (const auto& entry : kDescriptions) {
        if (entry.number == number) {
            return QString::fromLatin1(entry.text);
        }
    }
    return QStringLiteral("Unknown error");
}

QString Error::text() const {
    QString result = QStringLiteral("Error %1: %2.").arg(code()).arg(description());
    if (!subject.isEmpty() && !detail.isEmpty()) {
        result += QStringLiteral("\n%1: %2").arg(subject, detail);
    } else if (!subject.isEmpty() || !detail.isEmpty()) {
        result += QLatin1Char('\n') + subject + detail;
    }
    return result;
}

Error makeError(ErrorNumber number, QString subject, QString detail) {
    return Error{number, std::move(subject), std::move(detail)};
}

} // namespace tavrel
