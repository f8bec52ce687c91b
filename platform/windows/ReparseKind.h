// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace tavrel {

// What a file with this reparse tag is, in words a player knows: not every reparse point is
// a link (a cloud folder's placeholder, a deduplicated file, an app's alias are not).
QString reparseKind(quint32 tag);

} // namespace tavrel
