// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>
#include <QTimer>

#include <chrono>

namespace tavrel {

// One of the window's forty fields: a line edit that also shows whose its value is. A value
// the player changed and has not saved has a solid frame; one the file just brought (the
// emulator saved) has a dotted one for a moment. The frames are drawn over the field's own
// in the theme's highlight and link colours, as wide as the font is large, so that they
// neither move nor resize anything; a screen reader hears the same in the description.
class FieldEdit final : public QLineEdit {
    Q_OBJECT

public:
    explicit FieldEdit(QWidget* parent = nullptr);

    void setEdited(bool edited);
    bool isEdited() const { return edited_; }
    // The file's new value has just replaced the one shown.
    void markFollowed();
    bool isFollowed() const { return followed_.isActive(); }

    static constexpr std::chrono::milliseconds followedTime{1500};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void describe();

    bool edited_ = false;
    QTimer followed_;
};

} // namespace tavrel
