// SPDX-License-Identifier: MIT
#include "editor/frmEditor.h"

#include "editor/FieldEdit.h"
#include "editor/Layout.h"
#include "editor/SnapshotWatcher.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/OpenFileDialog.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace tavrel {

void frmEditor::Load() {
    const QString chosen = dialog_->ShowOpen();
    // A file that cannot be loaded is refused before the edits are set aside for it.
    if (!chosen.isEmpty() && loadable(chosen) && setEditsAside()) {
        loadFile(chosen);
    }
}

bool frmEditor::loadable(const QString& fileName) {
    if (Status check = process_.checkSnapshot(fileName); check.failed()) {
        showError(this, tr("The snapshot could not be loaded."), check.error());
        return false;
    }
    return true;
}

bool frmEditor::hasUnsavedEdits() const {
    return !dialog_->FileName().isEmpty() && process_.hasEdits(*this);
}

bool frmEditor::setEditsAside() {
    if (!hasUnsavedEdits()) {
        return true;
    }
    const QString name = QFileInfo(dialog_->FileName()).fileName();
    switch (askSaveDiscardCancel(this, tr("You changed values that are not saved "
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
    if (Status load = process_.LoadSnapshot(*this, fileName); load.failed()) {
        // The window goes on editing the snapshot it showed before.
        showError(this, tr("The snapshot could not be loaded."), load.error());
        return false;
    }
    dialog_->setFileName(fileName);
    watcher_->watch(fileName);
    markEdits();
    tellLoweredValues();
    return true;
}

// A value stored above its field's maximum shows lowered, and a save writes the lowered
// value: the player hears of it before that.
void frmEditor::tellLoweredValues() {
    const auto stored = process_.storedValues();
    QStringList lowered;
    for (const FieldSpec& field : partyFields()) {
        const int value = stored ? (*stored)[rowOf(field)] : 0;
        if (value > field.maximum) {
            lowered << tr("%1: stored %2, shown %3")
                           .arg(field.title())
                           .arg(value)
                           .arg(text(field.controlName()));
        }
    }
    if (!lowered.isEmpty()) {
        msgBox(this, tr("These values are stored above their field's maximum and are "
                        "shown lowered to it:\n\n%1\n\nSave writes the values shown.")
                         .arg(lowered.join(QLatin1Char('\n'))));
    }
}

void frmEditor::refreshFromDisk() {
    if (saving_) {
        refreshPutOff_ = true; // a save shows what the file holds once it is done; one
        return;                // cancelled shows nothing, so this refresh comes after it
    }
    QHash<QString, QString> before;
    for (auto field = fields_.cbegin(); field != fields_.cend(); ++field) {
        before.insert(field.key(), field.value()->text());
    }
    const auto refreshed = process_.refreshSnapshot(*this, dialog_->FileName());
    // The player sees which values the other program's save brought.
    for (auto field = fields_.cbegin(); field != fields_.cend(); ++field) {
        if (field.value()->text() != before.value(field.key())) {
            field.value()->markFollowed();
        }
    }
    markEdits();
    // A file that vanished or cannot be read now leaves the window as it is; Save says why.
    if (refreshed.ok() && refreshed.value() == RefreshOutcome::Busy && ++busyRefreshes_ < 20) {
        watcher_->askAgainLater();
        return;
    }
    busyRefreshes_ = 0;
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
            msgBox(this, tr("Drop one snapshot file from this computer to load it."));
        });
        return;
    }
    event->acceptProposedAction();
    const QString fileName = urls.constFirst().toLocalFile();
    QTimer::singleShot(0, this, [this, fileName] {
        if (loadable(fileName) && setEditsAside()) {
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
        msgBox(this, tr("No snapshot is loaded, so nothing was saved.\n"
                        "Choose File, Load first."));
        return false;
    }
    saving_ = true;
    const auto saved =
        process_.SaveSnapshot(*this, fileName, [this](const std::vector<Conflict>& conflicts) {
            return resolveConflicts(conflicts);
        });
    saving_ = false;
    markEdits();
    if (std::exchange(refreshPutOff_, false)) {
        refreshFromDisk();
    }
    if (!saved.ok()) {
        showError(this, tr("The snapshot was not saved."), saved.save.error());
        leadToRefusedField(saved.refused);
        return false;
    }
    if (saved.outcome == SaveOutcome::Cancelled) {
        return false;
    }
    if (saved.outcome == SaveOutcome::SavedNotShown) {
        showError(this,
                  tr("The values were saved, but they could not be read back to "
                     "be shown again. Load the snapshot again to see them."),
                  saved.readBack.error());
    } else if (saved.history.failed()) {
        showError(this,
                  tr("The values were saved, but the history of this snapshot could "
                     "not be written, so this save cannot be reverted from it."),
                  saved.history.error());
    } else {
        msgBox(this, tr("Saved!"));
    }
    return true;
}

// The focus goes where the player must type: the first refused field, its text selected.
void frmEditor::leadToRefusedField(const std::vector<FieldSpec>& refused) {
    for (const FieldSpec& field : layout::focusOrder()) {
        const bool isRefused = std::any_of(refused.begin(), refused.end(), [&](const FieldSpec& f) {
            return f.controlName() == field.controlName();
        });
        if (isRefused) {
            QLineEdit* edit = fields_.value(field.controlName());
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
            return;
        }
    }
}

// A running emulator may have written the snapshot since it was read, in fields the player
// edited too: saving now would silently undo what happened in the game, or the edit.
Resolution frmEditor::resolveConflicts(const std::vector<Conflict>& conflicts) {
    QStringList lines;
    for (const Conflict& conflict : conflicts) {
        lines << tr("%1: %2 on disk, %3 typed here")
                     .arg(conflict.field.title())
                     .arg(conflict.onDisk)
                     .arg(conflict.typed);
    }
    const auto answer =
        askYesNoCancel(this, tr("The snapshot was changed on disk after it was loaded (perhaps by "
                                "the emulator), also in values you changed here:\n\n%1\n\n"
                                "Yes: save the values typed here over those on disk.\n"
                                "No: keep the values on disk for these, and save your other "
                                "changes.\n"
                                "Cancel: save nothing.")
                                 .arg(lines.join(QLatin1Char('\n'))));
    switch (answer) {
    case QMessageBox::Yes:
        return Resolution::Yes;
    case QMessageBox::No:
        return Resolution::No;
    default:
        return Resolution::Cancel;
    }
}

void frmEditor::Exit() {
    if (!setEditsAside()) {
        return;
    }
    msgBox(this, tr("Good bye and thank you for using 'Tavrel Chara Editor'"));
    editsSetAside_ = true;
    close();
}

void frmEditor::About() {
    msgBox(this,
           tr("Made By the Tavrel Editor team\n"
              "\n"
              "\n"
              "E-mail: team@tavrel-editor.example\n"
              "Web: https://tavrel-editor.example (version %1)")
               .arg(QStringLiteral(TAVREL_VERSION)),
           tr("About Tavrel Chara Editor..."), QMessageBox::Information);
}

} // namespace tavrel
