// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QLineEdit;

namespace tavrel {

// The room a line edit gives its text: its contents less the text margins and the few
// pixels the edit keeps free at each side, as it lays its text out.
QRect textRoom(const QLineEdit& edit);

// Whether text shows in full in the edit with font, its leading digits not scrolled away.
bool showsInFull(const QLineEdit& edit, const QFont& font, const QString& text);

// The edit's own font where widest shows in full in it; otherwise the largest smaller one,
// in half points, that does, but never below a readable floor. The edit keeps its size.
QFont fittingFont(const QLineEdit& edit, const QString& widest);

// The widest value a field of this maximum holds: "88", "888" or "8888".
QString widestValue(int maximum);

} // namespace tavrel
