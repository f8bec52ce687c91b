// SPDX-License-Identifier: MIT
#pragma once

#include "editor/ChoreUndo.h"
#include "platform/FileAccess.h"
#include "platform/widgets/WaitCursor.h"
#include "snapshot/FieldTexts.h"
#include "snapshot/Process.h"

#include <QHash>
#include <QMainWindow>

class QLineEdit;
class QAction;
class QScrollArea;
class QMenu;
class QContextMenuEvent;

namespace tavrel {

class OpenFileDialog;
class FieldEdit;
class LineSurface;
class SnapshotWatcher;

// The editor's one window: the four slot panels with their forty fields, and the menu.
// The field texts hold the edited values; the dialog's file name is the snapshot being
// edited, which the window follows while other programs write it.
class frmEditor final : public QMainWindow, public FieldTexts {
    Q_OBJECT

public:
    // Reads and writes snapshots through files: the disk, or in tests one that fails.
    explicit frmEditor(FileAccess& files, QWidget* parent = nullptr);

    QString text(const QString& controlName) const override;
    void setText(const QString& controlName, const QString& text) override;

    OpenFileDialog& OSdlg() const { return *dialog_; }

    // Loads a snapshot as File, Load does once a file is chosen: on success it becomes the
    // snapshot being edited; on failure a message says why and nothing changes.
    bool loadFile(const QString& fileName);

    // The menu commands.
    void Load();
    void Save();
    void Exit();
    void About();

    // Whether a snapshot is loaded and some field's text differs from what the last Load,
    // Save or change on disk showed.
    bool hasUnsavedEdits() const;

    // Follows the snapshot on disk: shows what another program wrote in every field the
    // player has not edited. Runs by itself once the writer is quiet.
    void refreshFromDisk();

    // The scrolling area that holds the fields when the window would not fit the screen;
    // nullptr when it fits.
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    Resolution resolveConflicts(const std::vector<Conflict>& conflicts);
    void leadToRefusedField(const std::vector<FieldSpec>& refused);
    void tellLoweredValues();
    // Whether a file Load would take; says why not otherwise.
    bool loadable(const QString& fileName);
    void fitToScreen();
    // Marks every field whose text differs from what the file held when last read.
    void markEdits();
    // Saves as File, Save does; true when the values were saved.
    bool saveSnapshot();
    // Before edits are replaced or the window goes: asks whether to save them first when
    // there are any. True to go on.
    bool setEditsAside();
    void createMenus();
    void createFields(LineSurface& surface);
    void createLabels(LineSurface& surface);
    void createLines(LineSurface& surface);
    QLineEdit* fieldRightOf(const QRect& label) const;
    QAction* addCommand(QWidget& menu, const QString& name, const QString& caption,
                        const QKeySequence& shortcut, void (frmEditor::*command)());

    // The context menus (Menus.cpp).
    bool openContextMenu(QObject* watched, QContextMenuEvent& event);
    void showFieldMenu(FieldEdit& edit, const FieldSpec& field, QPoint at);
    void showSlotMenu(QPoint local, QPoint at);
    void addHealing(QMenu& menu, int slot);
    int slotAt(QPoint point) const;
    void typeInto(const FieldSpec& field, int value);
    void heal(const std::vector<int>& chosen);

    FileAccess& files_;
    WaitCursor pointer_;
    Process process_{files_, pointer_};
    QHash<QString, FieldEdit*> fields_;
    ChoreUndo chore_;                // the last Heal, taken back by one Ctrl+Z
    LineSurface* surface_ = nullptr; // the slot panels, under the fields
    QList<QAction*> commands_;
    OpenFileDialog* dialog_ = nullptr;
    SnapshotWatcher* watcher_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    double scale_ = 1.0;         // the layout's size in units of the window's font
    bool saving_ = false;        // a save shows what the file holds once it is done
    bool refreshPutOff_ = false; // the file changed while a save was asking
    bool settingText_ = false;   // the program, not the player, sets a field's text
    int busyRefreshes_ = 0;      // refreshes put off while another program saves
    bool editsSetAside_ = false; // Exit asked already; closing need not ask again
};

} // namespace tavrel
