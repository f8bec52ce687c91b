// SPDX-License-Identifier: MIT
#include "platform/DataFolder.h"

#include <QStandardPaths>

namespace tavrel {

// Windows gives names as UTF-16, which a QString holds as they are.
QString dataHome() {
    const QString chosen = qEnvironmentVariable("TAVREL_DATA_HOME");
    return chosen.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                            : chosen;
}

} // namespace tavrel
