// SPDX-License-Identifier: MIT
// The context menus of the fields and the slot panels: a field's values before the last
// saves, and healing a party member or the whole party. Each choice is put into the fields
// as if typed: an edit like any other, saved by Save and asked about like any other.
#include "editor/FieldEdit.h"
#include "editor/Layout.h"
#include "editor/frmEditor.h"

#include "editor/Lines.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/OpenFileDialog.h"
#include "snapshot/Chores.h"
#include "snapshot/TypedNumber.h"
#include "snapshot/WordCodec.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QFontMetrics>
#include <QMenu>
#include <QScreen>

#include <algorithm>
#include <limits>
#include <numeric>

namespace tavrel {

namespace {

constexpr int kEarlierValues = 10; // of a field, in its menu

std::vector<int> wholeParty() {
    std::vector<int> party(kSlotCount);
    std::iota(party.begin(), party.end(), 1);
    return party;
}

// The field's values before the saves that changed it, newest first.
struct EarlierValue {
    int value;
    qint64 time;
};
std::vector<EarlierValue> earlierValues(const History& history, const FieldSpec& field) {
    std::vector<EarlierValue> values;
    for (auto entry = history.entries.rbegin();
         entry != history.entries.rend() && values.size() < kEarlierValues; ++entry) {
        for (const UndoRecord::Change& change : entry->save.changes) {
            if (change.position == field.position) {
                values.push_back({static_cast<int>(storedValue(change.before)), entry->time});
            }
        }
    }
    return values;
}

// A menu entry's text, its middle left out where it would make the menu wider than a
// reasonable line beside the field (the whole text is the entry's tip).
QString keptNarrow(const QMenu& menu, const QString& text) {
    constexpr int kWidestInCharacters = 48;
    const QFontMetrics metrics = menu.fontMetrics();
    int widest = kWidestInCharacters * metrics.averageCharWidth();
    if (const QScreen* screen = menu.screen()) {
        widest = std::min(widest, screen->availableGeometry().width() / 3);
    }
    return metrics.elidedText(text, Qt::ElideMiddle, widest);
}

} // namespace

// Replaces the field's text as typing would: one step of its undo history, kept in range.
void frmEditor::typeInto(const FieldSpec& field, int value) {
    QLineEdit* edit = fields_.value(field.controlName());
    edit->selectAll();
    edit->insert(QString::number(value));
}

// Fills the slots' fields up to the maxima shown, read as Save would read them, as one step
// of undo. A maximum Save would refuse is named, and nothing is filled.
void frmEditor::heal(const std::vector<int>& chosen) {
    std::optional<FieldSpec> refused;
    const ValueOf shown = [&](const FieldSpec& field) -> Result<int> {
        const QString shownText = text(field.controlName());
        Result<int> value = savedValue(field, shownText);
        if (!value.ok()) {
            refused = field;
            return makeError(value.error().number, {},
                             refusalText(shownText, value.error().number));
        }
        return value;
    };
    std::vector<FieldValue> filled;
    for (const int slot : chosen) {
        const auto healed = healSlot(shown, slot);
        if (!healed.ok()) {
            showError(this, tr("Nothing was healed."), healed.error());
            leadToRefusedField({*refused});
            return;
        }
        filled.insert(filled.end(), healed.value().begin(), healed.value().end());
    }
    std::vector<FieldEdit*> edits;
    edits.reserve(filled.size());
    for (const FieldValue& each : filled) {
        edits.push_back(fields_.value(each.field->controlName()));
    }
    chore_.record(edits, [&] {
        for (const FieldValue& each : filled) {
            typeInto(*each.field, each.value);
        }
    });
}

// Offered only once a snapshot is loaded: before, the maxima are nothing but zeros.
void frmEditor::addHealing(QMenu& menu, int slot) {
    const bool loaded = process_.storedValues().has_value();
    menu.addAction(tr("&Heal %1").arg(slotTitle(slot).chopped(1)), this,
                   [this, slot] { heal({slot}); })
        ->setEnabled(loaded);
    menu.addAction(tr("Heal the part&y"), this, [this] { heal(wholeParty()); })->setEnabled(loaded);
}

void frmEditor::showFieldMenu(FieldEdit& edit, const FieldSpec& field, QPoint at) {
    QMenu* menu = edit.createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    const QString fileName = dialog_->FileName();
    const auto history =
        fileName.isEmpty() ? Result<History>(History{}) : process_.history(fileName);
    const auto earlier =
        history.ok() ? earlierValues(history.value(), field) : std::vector<EarlierValue>{};
    if (earlier.empty()) {
        menu->addAction(tr("No earlier value saved"))->setEnabled(false);
    }
    for (const EarlierValue& value : earlier) {
        const QString when = QDateTime::fromMSecsSinceEpoch(value.time)
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // A value stored above the field's maximum goes in as the maximum, as typing it would:
        // the entry says which it fills.
        const int fills = typedValue(field, QString::number(value.value), Reading::AsTyped).value();
        const QString text = value.value > field.maximum
                                 ? tr("%1 (stored as %2, above the maximum), before the save "
                                      "of %3")
                                       .arg(fills)
                                       .arg(value.value)
                                       .arg(when)
                                 : tr("%1, before the save of %2").arg(value.value).arg(when);
        QAction* action = menu->addAction(keptNarrow(*menu, text), this,
                                          [this, field, fills] { typeInto(field, fills); });
        action->setToolTip(text);
        action->setStatusTip(text);
    }
    menu->setToolTipsVisible(true);
    menu->addSeparator();
    addHealing(*menu, field.slot);
    menu->popup(at);
}

// The slot whose fields are nearest to the point: the panel the player clicked.
int frmEditor::slotAt(QPoint point) const {
    int nearest = 1;
    double shortest = std::numeric_limits<double>::max();
    for (const FieldSpec& field : partyFields()) {
        const QRect rect = fields_.value(field.controlName())->geometry();
        const QPoint centre = rect.center();
        const double distance = QLineF(point, centre).length();
        if (distance < shortest) {
            shortest = distance;
            nearest = field.slot;
        }
    }
    return nearest;
}

void frmEditor::showSlotMenu(QPoint local, QPoint at) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    addHealing(*menu, slotAt(local));
    menu->popup(at);
}

bool frmEditor::openContextMenu(QObject* watched, QContextMenuEvent& event) {
    if (auto* edit = qobject_cast<FieldEdit*>(watched)) {
        showFieldMenu(*edit, *findField(edit->objectName()), event.globalPos());
        return true;
    }
    if (watched == surface_) {
        showSlotMenu(event.pos(), event.globalPos());
        return true;
    }
    return false;
}

} // namespace tavrel
