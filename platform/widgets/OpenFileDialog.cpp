// SPDX-License-Identifier: MIT
#include "platform/widgets/OpenFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

namespace tavrel {

OpenFileDialog::OpenFileDialog(QWidget* parent, const QString& title)
    : QObject(parent), parent_(parent), title_(title) {}

// The folder of the file being edited, however it was opened; else of the last choice;
// else home: where a player's save states are most likely to be.
QString OpenFileDialog::startFolder() const {
    if (!fileName_.isEmpty()) {
        return QFileInfo(fileName_).absolutePath();
    }
    return folder_.isEmpty() ? QDir::homePath() : folder_;
}

QString OpenFileDialog::ShowOpen() {
    QFileDialog dialog(parent_, title_, startFolder());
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
