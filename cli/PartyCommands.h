// SPDX-License-Identifier: MIT
#pragma once

#include "cli/SaveNamed.h"
#include "platform/FileAccess.h"

#include <QString>
#include <QTextStream>

#include <vector>

namespace tavrel::cli {

// Lists every field whose value differs between snapshots a and b, as text or JSON. As diff
// and cmp do: 0 when the party is the same, 1 when it differs, 2 on an error.
enum DiffExit { Same = 0, Differs = 1, DiffTrouble = 2 };
int diff(const QString& a, const QString& b, bool json, QTextStream& out, QTextStream& err,
         FileAccess& files);

// Slot from of one snapshot into slot to of another (or the same).
struct SlotCopy {
    int from;
    int to;
};
// Copies the slots' ten values from one snapshot into another, in one save as set makes.
int copy(const QString& from, const QString& to, const std::vector<SlotCopy>& copies, Telling tell,
         FileAccess& files);

// Heals the slots (every slot when none is given), in one save as set makes.
int heal(const QString& fileName, std::vector<int> healed, Telling tell, FileAccess& files);

} // namespace tavrel::cli
