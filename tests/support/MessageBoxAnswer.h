#pragma once

// Answers the next modal message box as a user would: a zero timer finds the box once it is up, notes what it
// shows and presses a button. A box that does not come up, or that lacks the button, fails the test.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

// What the box showed; shown stays false while no box came up.
struct ShownMessageBox {
    bool shown = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QMessageBox::StandardButtons buttons;
    Qt::TextFormat format = Qt::AutoText;
};

// Presses button on the next message box; QMessageBox::NoButton closes the box through its window instead.
inline std::shared_ptr<ShownMessageBox> pressOnNextMessageBox(QMessageBox::StandardButton button)
{
    auto seen = std::make_shared<ShownMessageBox>();
    QTimer::singleShot(0, [seen, button] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box came up";
            return;
        }
        *seen = { true, box->icon(), box->text(), box->standardButtons(), box->textFormat() };
        if (button == QMessageBox::NoButton) {
            box->close();
        } else if (QAbstractButton *pressed = box->button(button)) {
            pressed->click();
        } else {
            ADD_FAILURE() << "the box has no such button";
            box->done(QMessageBox::Cancel);
        }
    });
    return seen;
}

// Fails the test and closes the box should a message box come up before the pending events have run.
inline void failOnNextMessageBox()
{
    QTimer::singleShot(0, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "unexpected message box: " << box->text().toStdString();
            box->done(QMessageBox::Cancel);
        }
    });
}
