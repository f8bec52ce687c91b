#include "OpenFileDialog.h"

namespace tavrel {

OpenFileDialog::OpenFileDialog(QWidget* parent, const QString& title) : QFileDialog(parent) {
    setWindowTitle(title);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
}

QString OpenFileDialog::ShowOpen() {
    if (!fileName_.isEmpty()) {
        selectFile(fileName_);
    }
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty()) {
        return {};
    }
    return selectedFiles().constFirst();
}

} // namespace tavrel
