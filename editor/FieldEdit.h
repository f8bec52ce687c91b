// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>
#include <QTimer>

#include <chrono>
#include <functional>

namespace tavrel {

// One of the window's forty fields: a line edit that also shows whose its value is. A value
// the player changed and has not saved has a folded corner; one the file just brought (the
// emulator saved) has a dotted frame for a moment. Both are drawn over the field in the
// theme's highlight and link colours, as large as the font, so that they neither move nor
// resize anything; a screen reader hears the same in the field's description.
class FieldEdit final : public QLineEdit {
    Q_OBJECT

public:
    FieldEdit(int maximum, QWidget* parent);

    void setEdited(bool edited);
    bool isEdited() const { return edited_; }
    // The file's new value has just replaced the one shown.
    void markFollowed();
    bool isFollowed() const { return followed_.isActive(); }

    // Whether Ctrl+Z is taking the text back: a text it passes on the way may be out of range.
    bool isUndoing() const { return undoing_; }
    // Takes back one step of the field's own history, as Ctrl+Z does.
    void undoStep();
    // What Ctrl+Z asks first: true when it took back a step shared with other fields.
    void setSharedUndo(std::function<bool()> sharedUndo) { sharedUndo_ = std::move(sharedUndo); }

    static constexpr std::chrono::milliseconds followedTime{1500};

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void describe();

    int maximum_;
    bool edited_ = false;
    bool undoing_ = false;
    std::function<bool()> sharedUndo_;
    QTimer followed_;
};

} // namespace tavrel
