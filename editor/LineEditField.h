// SPDX-License-Identifier: MIT
#pragma once

#include "snapshot/FieldTexts.h"

#include <QLineEdit>

namespace tavrel {

// A window field seen as a TextField, so that ClampField can read and set it.
class LineEditField final : public TextField {
public:
    explicit LineEditField(QLineEdit& edit) : edit_(edit) {}
    QString text() const override { return edit_.text(); }
    void setText(const QString& text) override { edit_.setText(text); }

private:
    QLineEdit& edit_;
};

} // namespace tavrel
