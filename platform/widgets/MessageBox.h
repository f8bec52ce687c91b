// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"

#include <QMessageBox>
#include <QString>

class QWidget;

namespace tavrel {

// The application's title, shown by every message box that has no title of its own.
QString applicationTitle();

// A modal box with the OK button only; returns when it is closed. Lines are separated by
// "\n". Without a title it shows the application's title.
void msgBox(QWidget* parent, const QString& text, const QString& title = {},
            QMessageBox::Icon icon = QMessageBox::NoIcon);

// A modal question with Yes and No, No the default; true for Yes.
bool askYesNo(QWidget* parent, const QString& text);

// A modal question with Yes, No and Cancel, Cancel the default (also Escape and closing the
// box).
QMessageBox::StandardButton askYesNoCancel(QWidget* parent, const QString& text);

// Asks whether to save unsaved changes first: Save (the default), Discard, or Cancel (also
// Escape and closing the box).
QMessageBox::StandardButton askSaveDiscardCancel(QWidget* parent, const QString& text);

// Reports what failed ("Could not save the snapshot.") and the error itself.
void showError(QWidget* parent, const QString& whatFailed, const Error& error);

} // namespace tavrel
