// SPDX-License-Identifier: MIT
#pragma once

#include "snapshot/FieldTexts.h"

#include <QTextStream>

namespace tavrel::cli {

// A slot a line; a value above its field's maximum marked with "*" and explained below.
void printTable(const FieldTexts& stored, QTextStream& out);
// {"over_maximum": [names], "slots": [{"slot": 1, "LVL": 35, ...}, ...]}
void printJson(const FieldTexts& stored, QTextStream& out);

} // namespace tavrel::cli
