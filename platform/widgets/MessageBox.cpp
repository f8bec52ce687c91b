// SPDX-License-Identifier: MIT
#include "platform/widgets/MessageBox.h"

#include "platform/Translations.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QSpacerItem>
#include <QStyle>

namespace tavrel {

QString applicationTitle() {
    return QStringLiteral("Tavrel Editor");
}

namespace {

// A short text ("Saved!") makes a narrow box, whose title bar would cut the title down to
// "…": the box is made as wide as its title (in a bold font, as many desktops draw it) and
// the title bar's buttons need.
void makeRoomForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    QFont bold = box.font();
    bold.setBold(true);
    const int buttons = 4 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int wanted = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + buttons;
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// Every answer can be given from the keyboard: buttons whose standard text has no access
// key get one.
void giveAccessKeys(QMessageBox& box) {
    const struct {
        QMessageBox::StandardButton button;
        const char* text;
    } keyed[] = {{QMessageBox::Save, QT_TRANSLATE_NOOP("Platform", "&Save")},
                 {QMessageBox::Discard, QT_TRANSLATE_NOOP("Platform", "&Discard")},
                 {QMessageBox::Cancel, QT_TRANSLATE_NOOP("Platform", "&Cancel")}};
    for (const auto& key : keyed) {
        QAbstractButton* button = box.button(key.button);
        if (button != nullptr && !button->text().contains(QLatin1Char('&'))) {
            button->setText(PlatformText::tr(key.text));
        }
    }
}

// Every box of the program: plain text, a title it can show whole, access keys.
int run(QMessageBox& box) {
    box.setTextFormat(Qt::PlainText);
    makeRoomForTitle(box);
    giveAccessKeys(box);
    return box.exec();
}

} // namespace

void msgBox(QWidget* parent, const QString& text, const QString& title, QMessageBox::Icon icon) {
    QMessageBox box(icon, title.isEmpty() ? applicationTitle() : title, text, QMessageBox::Ok,
                    parent);
    run(box);
}

bool askYesNo(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, applicationTitle(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return run(box) == QMessageBox::Yes;
}

namespace {

// A question with two answers and Cancel, which Escape and closing the box also give.
QMessageBox::StandardButton askOrCancel(QWidget* parent, const QString& text,
                                        QMessageBox::StandardButton first,
                                        QMessageBox::StandardButton second,
                                        QMessageBox::StandardButton preset) {
    QMessageBox box(QMessageBox::Question, applicationTitle(), text,
                    first | second | QMessageBox::Cancel, parent);
    box.setDefaultButton(preset);
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = run(box);
    return answer == first || answer == second ? static_cast<QMessageBox::StandardButton>(answer)
                                               : QMessageBox::Cancel;
}

} // namespace

QMessageBox::StandardButton askYesNoCancel(QWidget* parent, const QString& text) {
    return askOrCancel(parent, text, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel);
}

QMessageBox::StandardButton askSaveDiscardCancel(QWidget* parent, const QString& text) {
    return askOrCancel(parent, text, QMessageBox::Save, QMessageBox::Discard, QMessageBox::Save);
}

void showError(QWidget* parent, const QString& whatFailed, const Error& error) {
    msgBox(parent, whatFailed + QLatin1Char('\n') + error.text(), {}, QMessageBox::Warning);
}

} // namespace tavrel
