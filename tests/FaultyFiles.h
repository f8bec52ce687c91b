// SPDX-License-Identifier: MIT
#pragma once

#include "tests/ForwardingFiles.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <functional>

namespace tavrel::test {

// The system's words for a failing disk, as the program shows them after "Error 57".
QString diskFailure();

// A test seam: passes every call on to another FileAccess, records it ("open NAME 1",
// "read 1 4407 1", "write 1 4453", "close 1", "flush 1", ...), and makes chosen calls fail
// with the error a failing disk gives, so that every failure a load or save can meet can be
// shown to be safe. It can also stop the program dead after a chosen call: nothing after it
// reaches the disk, as when the program is killed there.
class FaultyFiles : public ForwardingFiles {
public:
    explicit FaultyFiles(FileAccess& inner) : ForwardingFiles(inner) {}

    QStringList log;
    int failAt = 0;     // this call fails (1-based); 0: none
    int failFrom = 0;   // this one and every later one fails; 0: none
    int crashAfter = 0; // every call after this one fails and does nothing; 0: none
    // Runs before each call with its number, as another program acting at that moment would.
    std::function<void(int step)> beforeStep;

    int steps() const { return steps_; }
    QStringList writes() const; // the "write" entries of the log

protected:
    // Records the call; the injected error if this call is to fail.
    Status before(const Call& call) override;
    bool closesWhenFailed() const override { return !(crashAfter > 0 && steps_ > crashAfter); }

private:
    int steps_ = 0;
};

// One step of an action: its number, 1-based from the action's first call, and the call
// (its log entry, "write 1 4453").
struct Step {
    int number;
    QString call;
};

// The first half of "count the steps, then fail or cut each one": runs action once on
// files, a dry run, and returns the calls it made from there on. With endsBefore, the
// steps end before the last call it matches as a whole (a save's own steps end before its
// reload). The caller then runs the action again once per step, failing or cutting it.
QList<Step> stepsOf(FaultyFiles& files, const std::function<void()>& action,
                    const QRegularExpression& endsBefore = {});
// The same steps from a log another program printed.
// A write of one byte, as the log shows it: a field of the snapshot, or a byte put back into
// it. Records and the history are written whole, their size in the entry.
inline const QString kFieldWrite = QStringLiteral("^write \\d+ \\d+$");

QList<Step> stepsIn(const QStringList& calls);

} // namespace tavrel::test
