// SPDX-License-Identifier: MIT
#include "tests/FaultyFiles.h"

#include <QRegularExpression>

#include <cerrno>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tavrel::test {

QString diskFailure() {
    // POSIX's number; Windows' own numbers mean other things (5 is a refused access).
#ifdef Q_OS_WIN
    return qt_error_string(ERROR_CRC);
#else
    // The text the C library gives for EIO, which the faults carry as their message.
    return qt_error_string(EIO);
#endif
}

// Every call is logged and counted, and beforeStep sees the step number before the fault decision.
// A call fails at step failAt, at every step from failFrom on, or at every step after crashAfter.
// For example, crashAfter 3 fails steps 4, 5 and onward.
Status FaultyFiles::before(const Call& call) {
    log << call.entry;
    ++steps_;
    if (beforeStep) {
        beforeStep(steps_);
    }
    if (steps_ == failAt || (failFrom > 0 && steps_ >= failFrom) ||
        (crashAfter > 0 && steps_ > crashAfter)) {
        return makeError(ErrorNumber::DeviceIO, call.file, diskFailure());
    }
    return {};
}

QStringList FaultyFiles::writes() const {
    return log.filter(QRegularExpression(QStringLiteral("^write ")));
}

// Steps are numbered from 1 in call order.
QList<Step> stepsIn(const QStringList& calls) {
    QList<Step> steps;
    for (qsizetype i = 0; i < calls.size(); ++i) {
        steps.push_back({static_cast<int>(i) + 1, calls[i]});
    }
    return steps;
}

QList<Step> stepsOf(FaultyFiles& files, const std::function<void()>& action,
                    const QRegularExpression& endsBefore) {
    // Only calls made during action count, whatever the log held before.
    const qsizetype before = files.log.size();
    action();
    QStringList calls = files.log.mid(before);
    if (endsBefore.isValid() && !endsBefore.pattern().isEmpty()) {
        const qsizetype end = calls.lastIndexOf(endsBefore);
        // The step matching endsBefore and all later ones are dropped, from its last match on.
        calls = end < 0 ? QStringList() : calls.mid(0, end); // no end: no steps to trust
    }
    return stepsIn(calls);
}

} // namespace tavrel::test
