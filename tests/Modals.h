// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <functional>

namespace tavrel::test {

// Answers the modal windows a command opens, one answer each, in the order they come, and
// remembers what each showed. Lives for one test: answers left over are an error to check.
class Modals {
public:
    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QStringList buttons; // their texts, access keys taken out
    };

    Modals() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(5);
    }

    // Clicks OK in the next message box.
    void ok() { click(QMessageBox::Ok); }
    // Clicks this button of the next message box.
    void click(QMessageBox::StandardButton button) {
        answers_.emplace_back([button](QWidget* modal) { click(modal, button); });
    }
    // Answers the next modal window as this does, which may do more while it is open.
    void answer(std::function<void(QWidget*)> how) { answers_.push_back(std::move(how)); }
    // Clicks a button of a message box; closes any other window.
    static void click(QWidget* modal, QMessageBox::StandardButton button) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box != nullptr && box->button(button) != nullptr) {
            box->button(button)->click();
        } else {
            modal->close();
        }
    }
    // Chooses a file in the next open-file dialog; the empty path cancels it.
    void choose(const QString& path) {
        answers_.emplace_back([path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr || path.isEmpty()) {
                modal->close();
                return;
            }
            // Typed as a user would: the name field ignores selectFile while it has focus.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name == nullptr) {
                modal->close();
                return;
            }
            name->setText(path);
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides it
        });
    }
    bool done() const { return answers_.empty(); }

    QList<Seen> seen;

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            waited_ = 0;
            return;
        }
        if (answers_.empty()) {
            // A box no test expected: close it rather than hang, and let the test see it.
            if (++waited_ > 400) {
                seen << Seen{QStringLiteral("unexpected: ") + modal->windowTitle(), {}, {}, {}, {}};
                modal->close();
            }
            return;
        }
        Seen what{modal->windowTitle(), {}, QMessageBox::NoIcon, QMessageBox::NoButton, {}};
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            what.text = box->text();
            what.icon = box->icon();
            what.defaultButton = box->standardButton(box->defaultButton());
            for (const QAbstractButton* button : box->buttons()) {
                what.buttons << QString(button->text()).remove(QLatin1Char('&'));
            }
            what.buttons.sort();
        }
        seen << what;
        auto answer = std::move(answers_.front());
        answers_.pop_front();
        answer(modal);
    }

    QTimer timer_;
    int waited_ = 0;
    std::deque<std::function<void(QWidget*)>> answers_;
};

} // namespace tavrel::test
