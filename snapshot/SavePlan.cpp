// SPDX-License-Identifier: MIT
#include "snapshot/SavePlan.h"

#include "platform/Translations.h"
#include "snapshot/TypedNumber.h"

#include <algorithm>

namespace tavrel {

namespace {

struct Refused {
    FieldSpec field;
    QString text;
    ErrorNumber number;
};

// One field: its name and what to type. Several: all of them, so that one round of Save
// shows every text that needs mending. The player's text goes in with the other values in
// one pass: a "%2" typed into a field must show as typed, not be filled in by a later one.
Error refusalError(const std::vector<Refused>& refused) {
    const Refused& first = refused.front();
    if (refused.size() == 1) {
        return makeError(
            first.number, first.field.title(),
            SnapshotText::tr("%1 Enter a whole number from 0 to %2 and save again.")
                .arg(refusalText(first.text, first.number), QString::number(first.field.maximum)));
    }
    QStringList lines;
    for (const Refused& each : refused) {
        lines << SnapshotText::tr("%1: %2 (0 to %3)")
                     .arg(each.field.title(), refusalText(each.text, each.number),
                          QString::number(each.field.maximum));
    }
    return makeError(first.number,
                     SnapshotText::tr("%n fields", nullptr, static_cast<int>(refused.size())),
                     SnapshotText::tr("these texts cannot be saved:\n%1\nEnter whole numbers in "
                                      "these fields and save again.")
                         .arg(lines.join(QLatin1Char('\n'))));
}

std::vector<FieldSpec> saveOrder() {
    std::vector<FieldSpec> order = byteSaveOrder();
    const std::vector<FieldSpec> words = wordSaveOrder();
    order.insert(order.end(), words.begin(), words.end());
    return order;
}

} // namespace

SavePlan planWrites(const FieldTexts& fields, FieldRows only,
                    const std::function<bool(const FieldSpec&)>& isEdited) {
    SavePlan plan;
    std::vector<Refused> refused;
    // Rows named by a script are its edits, whatever the text they had before.
    const bool named = !only.all();
    for (const FieldSpec& field : saveOrder()) {
        if (!only.test(rowOf(field))) {
            continue;
        }
        const QString text = fields.text(field.controlName());
        const auto value = savedValue(field, text);
        if (!value.ok()) {
            refused.push_back({field, text, value.error().number});
            continue;
        }
        plan.writes.push_back({field, value.value(), named || isEdited(field)});
    }
    if (refused.empty()) {
        return plan;
    }
    std::sort(refused.begin(), refused.end(),
              [](const Refused& a, const Refused& b) { return rowOf(a.field) < rowOf(b.field); });
    plan.writes.clear();
    for (const Refused& each : refused) {
        plan.refused.push_back(each.field);
    }
    plan.error = refusalError(refused);
    return plan;
}

} // namespace tavrel
