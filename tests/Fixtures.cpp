// SPDX-License-Identifier: MIT
#include "tests/Fixtures.h"

#include "snapshot/WordCodec.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tavrel::test {

// The value comes from the field's table row: row 3, for example, gives 13 for a byte field and
// 333 for a word field.
int fixtureValue(const FieldSpec& field) {
    const auto row = static_cast<int>(rowOf(field));
    return field.width == 1 ? 10 + row : 300 + 11 * row;
}

QList<qint64> positionsOf(const QStringList& controlNames) {
    QList<qint64> positions;
    for (const QString& name : controlNames) {
        const FieldSpec& field = *findField(name);
        for (int i = 0; i < field.width; ++i) {
            positions << field.position + i;
        }
    }
    // The positions of all named fields are sorted together in ascending order, so the list can be
    // compared directly with what differences() returns.
    std::sort(positions.begin(), positions.end());
    return positions;
}

void putField(QByteArray& snapshot, const FieldSpec& field, int value) {
    // Positions are 1-based, so the field starts at byte offset position - 1, and its width bytes
    // are replaced.
    snapshot.replace(field.position - 1, field.width, storedBytes(value, field.width));
}

QByteArray fixtureSnapshot(qint64 length) {
    QByteArray snapshot(length, '\0');
    for (qint64 i = 0; i < length; ++i) {
        snapshot[i] = static_cast<char>(0xF0 | (i % 15)); // 0xF0..0xFE: above every field value
    }
    for (const FieldSpec& field : partyFields()) {
        // A field is written only if its last byte, position + width - 1, lies inside the
        // snapshot: a word at position 100 needs a length of at least 101, so a short snapshot
        // simply lacks the fields past its end.
        if (field.position + field.width - 1 <= length) {
            putField(snapshot, field, fixtureValue(field));
        }
    }
    return snapshot;
}

QList<qint64> differences(const QByteArray& before, const QByteArray& after) {
    QList<qint64> positions;
    for (qint64 i = 0; i < std::max(before.size(), after.size()); ++i) {
        // A byte present in only one of the two counts as a difference, so snapshots of lengths 10
        // and 12 differ at least at 11 and 12.
        if (i >= before.size() || i >= after.size() || before[i] != after[i]) {
            positions << i + 1;
        }
    }
    return positions;
}

void fillFields(FieldTexts& fields, const QString& text) {
    for (const FieldSpec& field : partyFields()) {
        fields.setText(field.controlName(), text);
    }
}

bool underWine() {
#ifdef Q_OS_WIN
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // Wine's ntdll exports wine_get_version and Windows' own does not, so finding that export is
    // the whole test.
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

bool renameOver(const QString& from, const QString& to) {
#ifdef Q_OS_WIN
    // MOVEFILE_REPLACE_EXISTING lets the target already exist; a non-zero result means it worked.
    return MoveFileExW(reinterpret_cast<const wchar_t*>(from.utf16()),
                       reinterpret_cast<const wchar_t*>(to.utf16()), MOVEFILE_REPLACE_EXISTING);
#else
    // On POSIX, rename replaces an existing target in one step; 0 means it worked.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

QString makeSymbolicLink(const QString& target, const QString& link) {
    const std::filesystem::path from(target.toStdWString());
    const std::filesystem::path to(link.toStdWString());
    std::error_code failed;
    // Windows must know whether a link points at a folder; the error_code overloads report a
    // failure through failed instead of throwing, and the create call's code decides the result.
    if (std::filesystem::is_directory(from, failed)) {
        std::filesystem::create_directory_symlink(from, to, failed);
    } else {
        std::filesystem::create_symlink(from, to, failed);
    }
    return failed ? QString::fromStdString(failed.message()) : QString();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // True only if the open, the write of every byte and the flush all succeed.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // An unreadable file and an empty one both give an empty array.
        return {};
    }
    return file.readAll();
}

ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    // Under wine a program twice did not start, in many thousand starts (the test went on at
    // once: no hang). One that never started did nothing, so it is started again, and the
    // report says so.
    for (int tries = 1;; ++tries) {
        process.start(program, arguments);
        // At most three starts, each waited on for up to a minute.
        if (process.waitForStarted(60000) || tries == 3) {
            break;
        }
        qWarning("%s did not start (%s): started again", qPrintable(program),
                 qPrintable(process.errorString()));
        QThread::msleep(200);
    }
    // Windows ends a printed line with CR LF, as its programs should; the tests compare lines.
    const auto text = [](const QByteArray& bytes) {
        return QString::fromUtf8(bytes).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    };
    // All three starts failed: status -1, nothing printed, and the reason in err.
    if (process.state() == QProcess::NotRunning && process.error() == QProcess::FailedToStart) {
        return {-1, {}, QStringLiteral("did not start: %1").arg(process.errorString()), false};
    }
    // A program still running after a minute is killed and given ten more seconds, so that what it
    // printed up to then can still be read.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(10000);
        ProgramRun hung{-1, text(process.readAllStandardOutput()),
                        text(process.readAllStandardError()), false};
        // A killable program that stopped itself, but whose end the system never reported
        // (seen once in many thousand kills under wine), was killed where it meant to be: it
        // made no call after saying so.
        const QString last = hung.err.trimmed().section(QLatin1Char('\n'), -1);
        // Here killed means only that its last error line began with kStopsHere.
        hung.killed = last.startsWith(QLatin1String(kStopsHere));
        if (hung.killed) {
            qWarning("%s: the system did not end it, so it was ended from outside",
                     qPrintable(last));
        }
        hung.err += QStringLiteral("\ndid not finish");
        return hung;
    }
    // killed is true when the system reports a crash exit.
    return {process.exitCode(), text(process.readAllStandardOutput()),
            text(process.readAllStandardError()), process.exitStatus() == QProcess::CrashExit};
}

} // namespace tavrel::test
