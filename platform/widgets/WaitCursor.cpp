// SPDX-License-Identifier: MIT
#include "platform/widgets/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace tavrel {

// Override cursors stack, so each busy needs its own normal.
void WaitCursor::busy() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

// Takes off one override, the last set.
void WaitCursor::normal() {
    QGuiApplication::restoreOverrideCursor();
}

} // namespace tavrel
