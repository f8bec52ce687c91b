// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace tavrel {

// The open-file dialog: lists all files and accepts only an existing one. Each showing is a
// new dialog, so that nothing chosen before is still selected in it; it opens in the folder
// of the snapshot being edited. FileName is that snapshot, kept between showings.
class OpenFileDialog final : public QObject {
    Q_OBJECT

public:
    OpenFileDialog(QWidget* parent, const QString& title);

    // Shows the dialog modally. Returns the full path the user confirmed, or the empty text
    // when the dialog was cancelled. FileName is left alone: the caller decides whether the
    // chosen file becomes the one being edited.
    QString ShowOpen();

    QString title() const { return title_; }
    QString FileName() const { return fileName_; }
    QString startFolder() const;
    void setFileName(const QString& fileName) { fileName_ = fileName; }

private:
    QWidget* parent_;
    QString title_;
    QString folder_;
    QString fileName_;
};

} // namespace tavrel
