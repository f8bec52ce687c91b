// SPDX-License-Identifier: MIT
#include "platform/widgets/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace tavrel {

void WaitCursor::Busy() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void WaitCursor::Normal() {
    QGuiApplication::restoreOverrideCursor();
}

} // namespace tavrel
