#pragma once

#include <QFileDialog>

namespace tavrel {

// The open-file dialog: lists all files, accepts only an existing one, and remembers the
// file name of the snapshot being edited between showings.
class OpenFileDialog final : public QFileDialog {
    Q_OBJECT

public:
    OpenFileDialog(QWidget* parent, const QString& title);

    // Shows the dialog modally. Returns the full path the user confirmed, or the empty text
    // when the dialog was cancelled. FileName is left alone: the caller decides whether the
    // chosen file becomes the one being edited.
    QString ShowOpen();

    QString FileName() const { return fileName_; }
    void setFileName(const QString& fileName) { fileName_ = fileName; }

private:
    QString fileName_;
};

} // namespace tavrel
