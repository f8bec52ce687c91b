#pragma once

#include "DiskFiles.h"
#include "FieldTexts.h"
#include "Process.h"
#include "WaitCursor.h"

#include <QHash>
#include <QMainWindow>

class QLineEdit;
class QAction;

namespace tavrel {

class OpenFileDialog;
class LineSurface;

// The editor's one window: the four slot panels with their forty fields, and the menu.
// The field texts are the only copy of the edited values; the dialog's file name is the
// snapshot being edited.
class frmEditor final : public QMainWindow, public FieldTexts {
    Q_OBJECT

public:
    explicit frmEditor(QWidget* parent = nullptr);

    QString text(const QString& controlName) const override;
    void setText(const QString& controlName, const QString& text) override;

    OpenFileDialog& OSdlg() const { return *dialog_; }

    // The menu commands.
    void Load();
    void Save();
    void Exit();
    void About();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool confirmOverwrite(const std::vector<FieldSpec>& changed);
    void createMenus();
    void createFields(LineSurface& surface);
    void createLabels(LineSurface& surface);
    void createLines(LineSurface& surface);
    QAction* addCommand(QWidget& menu, const QString& name, const QString& caption,
                        const QKeySequence& shortcut, void (frmEditor::*command)());

    DiskFiles files_;
    WaitCursor pointer_;
    Process process_{files_, pointer_};
    QHash<QString, QLineEdit*> fields_;
    QList<QAction*> commands_;
    OpenFileDialog* dialog_ = nullptr;
};

} // namespace tavrel

using tavrel::frmEditor;
