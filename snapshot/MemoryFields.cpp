// SPDX-License-Identifier: MIT
#include "snapshot/FieldTexts.h"

#include "snapshot/Clamp.h"
#include "snapshot/FieldTable.h"

namespace tavrel {

namespace {

// One entry of MemoryFields seen as a text field, so that ClampField can reach it.
class MemoryField final : public TextField {
public:
    MemoryField(MemoryFields& fields, const QString& name) : fields_(fields), name_(name) {}
    QString text() const override { return fields_.text(name_); }
    void setText(const QString& text) override { fields_.setText(name_, text); }

private:
    MemoryFields& fields_;
    QString name_;
};

} // namespace

QString MemoryFields::text(const QString& controlName) const {
    return texts_.value(controlName);
}

void MemoryFields::setText(const QString& controlName, const QString& text) {
    QString& stored = texts_[controlName];
    if (stored == text) {
        return; // like a text field: no change, no notification
    }
    stored = text;
    if (const FieldSpec* field = findField(controlName)) {
        MemoryField entry(*this, controlName);
        ClampField(entry, field->maximum);
    }
}

} // namespace tavrel
