// SPDX-License-Identifier: MIT
#include "snapshot/Clamp.h"

#include "platform/Conversions.h"

namespace tavrel {

void ClampField(TextField& field, int maximum) {
    if (NumericValue(field.text()) > maximum) {
        field.setText(QString::number(maximum));
    }
    if (NumericValue(field.text()) < 0) {
        field.setText(QStringLiteral("0"));
    }
}

} // namespace tavrel
