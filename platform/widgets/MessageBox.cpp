// SPDX-License-Identifier: MIT
#include "platform/widgets/MessageBox.h"

namespace tavrel {

QString applicationTitle() {
    return QStringLiteral("Tavrel Editor");
}

void msgBox(QWidget* parent, const QString& text, const QString& title, QMessageBox::Icon icon) {
    QMessageBox box(icon, title.isEmpty() ? applicationTitle() : title, text, QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool askYesNo(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, applicationTitle(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

namespace {

// A question with two answers and Cancel, which Escape and closing the box also give.
QMessageBox::StandardButton askOrCancel(QWidget* parent, const QString& text,
                                        QMessageBox::StandardButton first,
                                        QMessageBox::StandardButton second,
                                        QMessageBox::StandardButton preset) {
    QMessageBox box(QMessageBox::Question, applicationTitle(), text,
                    first | second | QMessageBox::Cancel, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(preset);
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    return answer == first || answer == second ? static_cast<QMessageBox::StandardButton>(answer)
                                               : QMessageBox::Cancel;
}

} // namespace

QMessageBox::StandardButton askYesNoCancel(QWidget* parent, const QString& text) {
    return askOrCancel(parent, text, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel);
}

QMessageBox::StandardButton askSaveDiscardCancel(QWidget* parent, const QString& text) {
    return askOrCancel(parent, text, QMessageBox::Save, QMessageBox::Discard, QMessageBox::Save);
}

void showError(QWidget* parent, const QString& whatFailed, const Error& error) {
    msgBox(parent, whatFailed + QLatin1Char('\n') + error.text(), {}, QMessageBox::Warning);
}

} // namespace tavrel
