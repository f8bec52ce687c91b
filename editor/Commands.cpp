#include "frmEditor.h"

#include "MessageBox.h"
#include "OpenFileDialog.h"

namespace tavrel {

void frmEditor::Load() {
    const QString chosen = dialog_->ShowOpen();
    if (chosen.isEmpty()) {
        return;
    }
    if (Status failed = process_.LoadSnapshot(*this, chosen)) {
        // The window goes on editing the snapshot it showed before.
        ShowError(this, QStringLiteral("The snapshot could not be loaded."), *failed);
        return;
    }
    dialog_->setFileName(chosen);
}

void frmEditor::Save() {
    const QString fileName = dialog_->FileName();
    if (fileName.isEmpty()) {
        MsgBox(this, QStringLiteral("No snapshot is loaded, so nothing was saved.\n"
                                    "Choose File, Load first."));
        return;
    }
    if (Status failed = process_.SaveSnapshot(*this, fileName)) {
        ShowError(this, QStringLiteral("The snapshot was not saved."), *failed);
        return;
    }
    MsgBox(this, QStringLiteral("Saved!"));
}

void frmEditor::Exit() {
    MsgBox(this, QStringLiteral("Good bye and thank you for using 'Tavrel Chara Editor'"));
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
