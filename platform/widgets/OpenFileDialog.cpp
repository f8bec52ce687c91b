// SPDX-License-Identifier: MIT
#include "OpenFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

namespace tavrel {

OpenFileDialog::OpenFileDialog(QWidget* parent, const QString& title)
    : QObject(parent), parent_(parent), title_(title) {}

QString OpenFileDialog::ShowOpen() {
    QFileDialog dialog(parent_, title_, folder_);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    QString chosen = dialog.selectedFiles().constFirst();
    folder_ = QFileInfo(chosen).absolutePath();
    return chosen;
}

} // namespace tavrel
