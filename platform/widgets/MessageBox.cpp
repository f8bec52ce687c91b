// SPDX-License-Identifier: MIT
#include "MessageBox.h"

namespace tavrel {

QString applicationTitle() {
    return QStringLiteral("Tavrel Editor");
}

void MsgBox(QWidget* parent, const QString& text, const QString& title, QMessageBox::Icon icon) {
    QMessageBox box(icon, title.isEmpty() ? applicationTitle() : title, text, QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool AskYesNo(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, applicationTitle(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void ShowError(QWidget* parent, const QString& whatFailed, const Error& error) {
    MsgBox(parent, whatFailed + QLatin1Char('\n') + error.text(), {}, QMessageBox::Warning);
}

} // namespace tavrel
