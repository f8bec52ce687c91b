// SPDX-License-Identifier: MIT
#include "editor/AccessibleMenuItem.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace tavrel {

namespace {

// Strips access key marks the way a menu shows them: a doubled "&&" stands for a real ampersand,
// so it is parked as a control character while the single marks are removed, then put back; "&Save
// && Quit" becomes "Save & Quit".
QString withoutAmpersands(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// A caption counts as padded when it has blanks at either end, such as "&Load     "; only such
// actions get the interface below, so every other item keeps what Qt announces.
bool isPadded(const QAction& action) {
    return action.text() != action.text().trimmed();
}

// A menu item as a screen reader sees it: its caption without access key marks and blanks
// around it, and pressing it runs the command.
class PaddedMenuItem final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Both pointers are QPointer: once the action or its menu is deleted they read null and
    // isValid turns false, so the interface stops being used.
    PaddedMenuItem(QAction* action, QWidget* owner) : action_(action), owner_(owner) {}

    bool isValid() const override { return action_ != nullptr && owner_ != nullptr; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return owner_ ? owner_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(owner_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    void setText(QAccessible::Text, const QString&) override {}

    // The name loses its marks first and is trimmed after, so "&Load     " is heard as "Load"; the
    // accelerator is the shortcut in the platform's own notation, and every other kind of text is
    // empty.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return withoutAmpersands(action_->text()).trimmed();
        }
        if (t == QAccessible::Accelerator) {
            return action_->shortcut().toString(QKeySequence::NativeText);
        }
        return {};
    }

    // The action's geometry is in the owner's coordinates and is mapped to the screen only when
    // valid; an owner that is neither a menu nor a menu bar, or an action not laid out, yields an
    // empty rectangle as it is.
    QRect rect() const override {
        QRect area;
        if (auto* menu = qobject_cast<QMenu*>(owner_)) {
            area = menu->actionGeometry(action_);
        } else if (auto* bar = qobject_cast<QMenuBar*>(owner_)) {
            area = bar->actionGeometry(action_);
        }
        return area.isValid() ? QRect(owner_->mapToGlobal(area.topLeft()), area.size()) : area;
    }

    // Focus and active follow the menu's highlighted action; for any other owner both stay unset.
    QAccessible::State state() const override {
        QAccessible::State state;
        state.disabled = !action_->isEnabled();
        state.invisible = !action_->isVisible() || !owner_->isVisible();
        state.focusable = true;
        if (auto* menu = qobject_cast<QMenu*>(owner_)) {
            state.focused = state.active = menu->activeAction() == action_;
        }
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    // Pressing a disabled item does nothing, as clicking it would.
    void doAction(const QString& name) override {
        if (name == pressAction() && action_->isEnabled()) {
            action_->trigger();
        }
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name != pressAction() || action_->shortcut().isEmpty()) {
            return {};
        }
        return {action_->shortcut().toString(QKeySequence::NativeText)};
    }

private:
    QPointer<QAction> action_;
    QPointer<QWidget> owner_;
};

// Qt asks this factory for each object's interface; null lets Qt fall back to its own. Only a
// padded QAction qualifies, and the first menu among its associated objects becomes the owner; an
// action shown on no menu gets nothing.
QAccessibleInterface* paddedMenuItems(const QString& className, QObject* object) {
    auto* action = qobject_cast<QAction*>(object);
    if (className != QLatin1String("QAction") || action == nullptr || !isPadded(*action)) {
        return nullptr;
    }
    for (QObject* associated : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(associated)) {
            return new PaddedMenuItem(action, menu);
        }
    }
    return nullptr;
}

} // namespace

// The static's initializer runs once per process, so the factory is installed once however often
// this is called.
void announceMenuItemsWithoutPadding() {
    static const bool installed = [] {
        QAccessible::installFactory(paddedMenuItems);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace tavrel
