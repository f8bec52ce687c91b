// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Error.h"
#include "snapshot/FieldTable.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace tavrel {

// How a text given for a field becomes the value its bytes store: one set of rules for the
// window's clamping, Save, Heal, the field menu and tavrel-cli, so that they never disagree.
//
// As typed (the window, tavrel-cli --as-typed): while the text is typed, a value above the
// field's maximum is lowered to it and one below zero raised to 0 (clampedText); Save then
// reads the text by the field's width (savedValue). Strict (tavrel-cli by default): only
// digits, a "+" before them allowed, from 0 to the field's maximum.
enum class Reading { AsTyped, Strict };

// The text the clamping puts in place of text in a field of this maximum: the maximum in
// decimal, or "0"; nothing when the text stays as typed ("007", " 42", "5abc" and the empty
// text stay).
std::optional<QString> clampedText(QStringView text, int maximum);

// Whether the clamping would replace text.
bool isOutOfRange(QStringView text, int maximum);

// The value Save stores from a field's text: TypeMismatch when the text is not one number
// as the field's width reads numbers, Overflow when its bytes cannot hold it. The error has
// no subject: the caller names the field.
Result<int> savedValue(const FieldSpec& field, QStringView text);

// The value text comes to in the field: as typed, what the clamping leaves of it as Save
// reads that; strict, the text as it stands, refused outside 0..maximum.
Result<int> typedValue(const FieldSpec& field, QStringView text, Reading reading);

// Why a text cannot be stored, in the player's words: "\"1,200\" is not a number."
QString refusalText(const QString& text, ErrorNumber number);

} // namespace tavrel
