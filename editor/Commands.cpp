// SPDX-License-Identifier: MIT
#include "editor/frmEditor.h"

#include "platform/widgets/MessageBox.h"
#include "platform/widgets/OpenFileDialog.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>

namespace tavrel {

void frmEditor::Load() {
    const QString chosen = dialog_->ShowOpen();
    if (!chosen.isEmpty() && setEditsAside()) {
        loadFile(chosen);
    }
}

void frmEditor::rememberShownTexts() {
    shownTexts_.clear();
    for (const FieldSpec& field : partyFields()) {
        shownTexts_.insert(field.controlName(), text(field.controlName()));
    }
}

bool frmEditor::hasUnsavedEdits() const {
    if (dialog_->FileName().isEmpty()) {
        return false;
    }
    for (const FieldSpec& field : partyFields()) {
        if (text(field.controlName()) != shownTexts_.value(field.controlName())) {
            return true;
        }
    }
    return false;
}

bool frmEditor::setEditsAside() {
    if (!hasUnsavedEdits()) {
        return true;
    }
    const QString name = QFileInfo(dialog_->FileName()).fileName();
    switch (AskSaveDiscardCancel(this, QStringLiteral("You changed values that are not saved "
                                                      "in %1.\n\nSave them to the snapshot "
                                                      "first?")
                                           .arg(name))) {
    case QMessageBox::Save:
        return saveSnapshot();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void frmEditor::closeEvent(QCloseEvent* event) {
    if (!editsSetAside_ && !setEditsAside()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool frmEditor::loadFile(const QString& fileName) {
    if (fileName.isEmpty()) {
        return false;
    }
    if (Status failed = process_.LoadSnapshot(*this, fileName)) {
        // The window goes on editing the snapshot it showed before.
        ShowError(this, QStringLiteral("The snapshot could not be loaded."), *failed);
        return false;
    }
    dialog_->setFileName(fileName);
    rememberShownTexts();
    return true;
}

void frmEditor::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

// A snapshot dropped on the window loads as File, Load would load it. The load waits until
// the drop is over, so that no message box opens while the desktop still runs the drag.
void frmEditor::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile()) {
        QTimer::singleShot(0, this, [this] {
            MsgBox(this, QStringLiteral("Drop one snapshot file from this computer to load it."));
        });
        return;
    }
    event->acceptProposedAction();
    const QString fileName = urls.constFirst().toLocalFile();
    QTimer::singleShot(0, this, [this, fileName] {
        if (setEditsAside()) {
            loadFile(fileName);
        }
    });
}

void frmEditor::Save() {
    saveSnapshot();
}

bool frmEditor::saveSnapshot() {
    const QString fileName = dialog_->FileName();
    if (fileName.isEmpty()) {
        MsgBox(this, QStringLiteral("No snapshot is loaded, so nothing was saved.\n"
                                    "Choose File, Load first."));
        return false;
    }
    const auto saved =
        process_.SaveSnapshot(*this, fileName, [this](const std::vector<FieldSpec>& changed) {
            return confirmOverwrite(changed);
        });
    if (!saved.ok()) {
        ShowError(this, QStringLiteral("The snapshot was not saved."), saved.error());
        return false;
    }
    if (saved.value() == SaveOutcome::Cancelled) {
        return false;
    }
    rememberShownTexts();
    if (saved.value() == SaveOutcome::SavedNotShown) {
        ShowError(this,
                  QStringLiteral("The values were saved, but they could not be read back to "
                                 "be shown again. Load the snapshot again to see them."),
                  *process_.readBackError());
    } else {
        MsgBox(this, QStringLiteral("Saved!"));
    }
    return true;
}

// A running emulator may have written the snapshot again since it was loaded: saving now
// would silently undo what happened in the game since.
bool frmEditor::confirmOverwrite(const std::vector<FieldSpec>& changed) {
    QStringList names;
    for (const FieldSpec& field : changed) {
        names << field.title();
    }
    return AskYesNo(this, QStringLiteral("The snapshot was changed on disk after it was loaded "
                                         "(perhaps by the emulator). These values differ now:\n"
                                         "\n%1\n\n"
                                         "Overwrite the values changed on disk with the ones "
                                         "shown here?")
                              .arg(names.join(QLatin1Char('\n'))));
}

void frmEditor::Exit() {
    if (!setEditsAside()) {
        return;
    }
    MsgBox(this, QStringLiteral("Good bye and thank you for using 'Tavrel Chara Editor'"));
    editsSetAside_ = true;
    close();
}

void frmEditor::About() {
    MsgBox(this,
           QStringLiteral("Made By the Tavrel Editor team\n"
                          "\n"
                          "\n"
                          "E-mail: team@tavrel-editor.example\n"
                          "Web: https://tavrel-editor.example"),
           QStringLiteral("About Tavrel Chara Editor..."), QMessageBox::Information);
}

} // namespace tavrel
