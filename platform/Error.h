// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace tavrel {

// The error numbers players know from classic file tools; each has one fixed description.
enum class ErrorNumber {
    Overflow = 6,
    TypeMismatch = 13,
    BadFileName = 52,
    FileNotFound = 53,
    DeviceIO = 57,
    FileAlreadyExists = 58,
    DiskFull = 61,
    InputPastEnd = 62,
    PermissionDenied = 70,
    PathFileAccess = 75,
    PathNotFound = 76,
    BadFileFormat = 321,
};

// A failure the user can read: what went wrong (number and description), on which file or
// field (subject), and anything more that is known, such as the operating system's own words.
struct Error {
    ErrorNumber number = ErrorNumber::DeviceIO;
    QString subject;
    QString detail;
    // Another program holds the file in a way that keeps this call out (Windows's sharing
    // and lock violations): the same call may succeed a moment later.
    bool heldByAnother = false;
    // The system offers no such call for this file or folder (a folder's flush on FAT or a
    // network share): trying again cannot help, and the caller goes on without it.
    bool notOffered = false;

    int code() const { return static_cast<int>(number); }
    QString description() const;
    // "Error 53: File not found." followed by a line "subject: detail" where either is known.
    QString text() const;
};

Error makeError(ErrorNumber number, QString subject, QString detail = {});

// Whether the error says the file is not there. Windows says "path not found" when a folder
// on its way is missing; POSIX says so only when one is a file, which is no absence. Each
// system's file layer says it.
bool isMissing(const Error& error);

// What became of a call that gives back no value: it was done, or it failed with an error.
// It is asked by name (`failed()`, `ok()`): nothing turns it into a bool by itself, so a
// failure can never read as a success.
class Status {
public:
    Status() = default; // done
    Status(Error error) : error_(std::move(error)) {}

    bool ok() const { return !error_.has_value(); }
    bool failed() const { return error_.has_value(); }
    const Error& error() const { return *error_; }
    Error& error() { return *error_; }

private:
    std::optional<Error> error_;
};

template <typename T> class Result {
public:
    Result(T value) : m_(std::move(value)) {}
    Result(Error error) : m_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_); }
    bool failed() const { return !ok(); }
    const T& value() const { return std::get<T>(m_); }
    T& value() { return std::get<T>(m_); }
    const Error& error() const { return std::get<Error>(m_); }

private:
    std::variant<T, Error> m_;
};

} // namespace tavrel
