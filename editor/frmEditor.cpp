// SPDX-License-Identifier: MIT
#include "editor/frmEditor.h"

#include "editor/AccessibleMenuItem.h"
#include "editor/FieldEdit.h"
#include "editor/FieldFit.h"
#include "editor/LabelFit.h"
#include "editor/Layout.h"
#include "editor/LineEditField.h"
#include "editor/Lines.h"
#include "editor/SnapshotWatcher.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/OpenFileDialog.h"
#include "snapshot/Clamp.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include <limits>

namespace tavrel {

frmEditor::frmEditor(FileAccess& files, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      files_(files) {
    setObjectName(QStringLiteral("frmEditor"));
    setWindowTitle(tr("Tavrel Character Editor"));

    scale_ = layout::scaleFor(font(), logicalDpiY());
    auto* surface = new LineSurface(this);
    surface_ = surface;
    surface->installEventFilter(this);
    surface->setFixedSize(layout::clientSize(scale_));
    setCentralWidget(surface);
    createLines(*surface);
    createFields(*surface);
    createLabels(*surface);
    createMenus();
    announceMenuItemsWithoutPadding();
    dialog_ = new OpenFileDialog(this, tr("Load ZST file..."));
    dialog_->setObjectName(QStringLiteral("OSdlg"));

    // The window cannot be resized: it is as large as its menu and its fixed client area.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    process_.setNotify([this](const QString& message) { msgBox(this, message); });
    setAcceptDrops(true);
    watcher_ = new SnapshotWatcher(this);
    connect(watcher_, &SnapshotWatcher::changed, this, &frmEditor::refreshFromDisk);
    fitToScreen();
    fields_.value(layout::focusOrder().front().controlName())->setFocus();
}

// A window taller or wider than the screen (a small screen at a large scale) would put
// fields out of reach: then its fields scroll, and the one with the focus is kept in view.
void frmEditor::fitToScreen() {
    const QScreen* screen = this->screen();
    if (screen == nullptr) {
        return;
    }
    // Room for the window's title bar and frame, which the desktop adds around it.
    const int frame = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * 4;
    const QSize room = screen->availableGeometry().size() - QSize(8, frame);
    const QSize needed = sizeHint();
    if (needed.width() <= room.width() && needed.height() <= room.height()) {
        return;
    }
    QWidget* surface = takeCentralWidget();
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrollArea"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus); // Tab goes from field to field, never to the area
    scroll_->setWidget(surface);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int menu = menuBar()->sizeHint().height();
    scroll_->setFixedSize(std::min(surface->width() + bar, room.width()),
                          std::min(surface->height() + bar, room.height() - menu));
    setCentralWidget(scroll_);
}

void frmEditor::createLines(LineSurface& surface) {
    for (const layout::LineSpec& spec : layout::lines(scale_)) {
        new Line(spec.name, spec.line, &surface);
    }
}

void frmEditor::createFields(LineSurface& surface) {
    for (const FieldSpec& field : partyFields()) {
        auto* edit = new FieldEdit(field.maximum, &surface);
        edit->setObjectName(field.controlName());
        edit->setAccessibleName(field.title());
        edit->setGeometry(layout::fieldRect(field, scale_));
        edit->setMaxLength(std::numeric_limits<int>::max());
        edit->installEventFilter(this);
        edit->setAcceptDrops(false); // a dropped file goes to the window, to be loaded
        // Every change, typed or set by the program, keeps the value within its range.
        connect(edit, &QLineEdit::textChanged, this, [this, edit, field] {
            if (!edit->isUndoing()) {
                LineEditField text(*edit, !settingText_);
                ClampField(text, field.maximum);
            }
            edit->setEdited(process_.hasEdit(*this, field));
            chore_.changed();
        });
        edit->setSharedUndo([this] { return chore_.undo(); });
        fields_.insert(field.controlName(), edit);
    }
    // With a large system font a value would scroll its leading digits out of sight. Every
    // field takes the size at which the narrowest still shows its widest value, so that the
    // digits are of one size across the window.
    QFont common = fields_.value(partyFields().front().controlName())->font();
    for (const FieldSpec& field : partyFields()) {
        const QFont fitting =
            fittingFont(*fields_.value(field.controlName()), widestValue(field.maximum));
        if (fitting.pointSizeF() < common.pointSizeF()) {
            common = fitting;
        }
    }
    for (QLineEdit* edit : std::as_const(fields_)) {
        edit->setFont(common);
    }
    QWidget* previous = nullptr;
    for (const FieldSpec& field : layout::focusOrder()) {
        QWidget* next = fields_.value(field.controlName());
        if (previous != nullptr) {
            setTabOrder(previous, next);
        }
        previous = next;
    }
}

void frmEditor::createLabels(LineSurface& surface) {
    const std::vector<layout::LabelSpec> specs = layout::labels(scale_);
    std::vector<QRect> rects;
    QStringList captions;
    for (const auto& spec : specs) {
        rects.push_back(spec.rect);
        captions << spec.caption;
    }
    std::vector<QRect> obstacles;
    for (const QLineEdit* edit : std::as_const(fields_)) {
        obstacles.push_back(edit->geometry());
    }
    for (const auto& line : layout::lines(scale_)) {
        obstacles.push_back(QRect(line.line.p1(), line.line.p2()).normalized());
    }
    const LabelFit fit =
        fitLabels(rects, captions, obstacles, surface.font(), layout::clientSize(scale_).width());
    for (std::size_t i = 0; i < specs.size(); ++i) {
        auto* label = new QLabel(specs[i].caption, &surface);
        label->setObjectName(specs[i].name);
        label->setTextFormat(Qt::PlainText);
        label->setFont(fit.font);
        QRect rect = specs[i].rect;
        rect.setWidth(fit.widths[i]);
        label->setGeometry(rect);
        label->setBuddy(fieldRightOf(specs[i].rect));
    }
}

// The field a label names: the nearest one to its right on its row (for "HP:" and "MP:",
// the current value's), so that assistive tools read the label with the field.
QLineEdit* frmEditor::fieldRightOf(const QRect& label) const {
    QLineEdit* nearest = nullptr;
    for (QLineEdit* edit : std::as_const(fields_)) {
        const QRect field = edit->geometry();
        const bool sameRow = field.top() == label.top() && field.left() > label.left();
        if (sameRow && (nearest == nullptr || field.left() < nearest->geometry().left())) {
            nearest = edit;
        }
    }
    return nearest;
}

QAction* frmEditor::addCommand(QWidget& menu, const QString& name, const QString& caption,
                               const QKeySequence& shortcut, void (frmEditor::*command)()) {
    auto* action = new QAction(caption, &menu);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, command);
    menu.addAction(action);
    commands_ << action;
    return action;
}

void frmEditor::createMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("File"));
    addCommand(*file, QStringLiteral("Load"), tr("&Load     "), QKeySequence(Qt::CTRL | Qt::Key_L),
               &frmEditor::Load);
    addCommand(*file, QStringLiteral("Save"), tr("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
               &frmEditor::Save);
    file->addSeparator()->setObjectName(QStringLiteral("Menuseperator"));
    addCommand(*file, QStringLiteral("Exit"), tr("&Exit"), QKeySequence(Qt::CTRL | Qt::Key_E),
               &frmEditor::Exit);
    addCommand(*menuBar(), QStringLiteral("About"), tr("&About"), {}, &frmEditor::About);
}

// A focused field would keep some Ctrl+letter keys for its own editing (Ctrl+E moves to the
// end of the line on some desktops); the menu's shortcuts must win whichever field has focus.
bool frmEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu &&
        openContextMenu(watched, *static_cast<QContextMenuEvent*>(event))) {
        return true;
    }
    // Shift+F10 opens a field's menu as the Menu key does, also where Qt leaves it alone.
    if (event->type() == QEvent::KeyPress && qobject_cast<FieldEdit*>(watched) != nullptr) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
            auto* field = static_cast<QWidget*>(watched);
            const QPoint below = field->rect().bottomLeft();
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, below, field->mapToGlobal(below));
            return openContextMenu(watched, menu);
        }
    }
    // The field the player types in is always in view, however it got the focus.
    if (event->type() == QEvent::FocusIn && scroll_ != nullptr) {
        scroll_->ensureWidgetVisible(static_cast<QWidget*>(watched));
    }
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QAction* command : std::as_const(commands_)) {
            if (!command->shortcut().isEmpty() && command->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmEditor::markEdits() {
    for (const FieldSpec& field : partyFields()) {
        fields_.value(field.controlName())->setEdited(process_.hasEdit(*this, field));
    }
}

QString frmEditor::text(const QString& controlName) const {
    const QLineEdit* edit = fields_.value(controlName);
    return edit != nullptr ? edit->text() : QString();
}

void frmEditor::setText(const QString& controlName, const QString& text) {
    if (QLineEdit* edit = fields_.value(controlName)) {
        const QScopedValueRollback setting(settingText_, true);
        edit->setText(text);
    }
}

} // namespace tavrel
