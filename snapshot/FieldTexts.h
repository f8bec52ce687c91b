// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QString>

namespace tavrel {

// One text field: where a value lives while it is edited.
class TextField {
public:
    TextField() = default;
    TextField(const TextField&) = delete;
    TextField& operator=(const TextField&) = delete;
    virtual ~TextField() = default;

    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
};

// The forty field texts, addressed by control name ("p2LVL"). The editor window is one;
// setting a text there runs the field's clamping at once, and so must every other.
class FieldTexts {
public:
    FieldTexts() = default;
    FieldTexts(const FieldTexts&) = delete;
    FieldTexts& operator=(const FieldTexts&) = delete;
    virtual ~FieldTexts() = default;

    virtual QString text(const QString& controlName) const = 0;
    virtual void setText(const QString& controlName, const QString& text) = 0;
};

// The forty texts in memory, for scripts and tests: like the window, every change of a text
// runs ClampField on it, nested inside the setting.
class MemoryFields final : public FieldTexts {
public:
    QString text(const QString& controlName) const override;
    void setText(const QString& controlName, const QString& text) override;

private:
    QHash<QString, QString> texts_;
};

// The forty texts exactly as set, without clamping: the values as a file stores them (the
// CLI's show and revert), or texts a window would never keep (tests).
class StoredTexts final : public FieldTexts {
public:
    QHash<QString, QString> texts;
    QString text(const QString& controlName) const override { return texts.value(controlName); }
    void setText(const QString& controlName, const QString& text) override {
        texts[controlName] = text;
    }
};

} // namespace tavrel
