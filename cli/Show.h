// SPDX-License-Identifier: MIT
#pragma once

#include "snapshot/FieldTexts.h"

#include <QHash>
#include <QTextStream>

namespace tavrel::cli {

// The forty texts exactly as a load sets them, without the window's clamping: the values
// the snapshot stores.
class StoredTexts final : public FieldTexts {
public:
    QString text(const QString& controlName) const override { return texts_.value(controlName); }
    void setText(const QString& controlName, const QString& text) override {
        texts_[controlName] = text;
    }

private:
    QHash<QString, QString> texts_;
};

// A slot a line; a value above its field's maximum marked with "*" and explained below.
void printTable(const FieldTexts& stored, QTextStream& out);
// {"over_maximum": [names], "slots": [{"slot": 1, "LVL": 35, ...}, ...]}
void printJson(const FieldTexts& stored, QTextStream& out);

} // namespace tavrel::cli
