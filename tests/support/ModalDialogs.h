#pragma once

// Scripted answers to the modal dialogs that the code under test opens itself (forms, input and print dialogs).

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QList>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Runs the reaction on the modal dialog that comes up next; the reaction must close it. A dialog that the reaction
// leaves open is closed as a failure, so that a broken test cannot hang.
inline void onNextDialog(std::function<void(QDialog *)> reaction)
{
    QTimer::singleShot(0, [reaction] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no modal dialog came up";
        reaction(dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            dialog->done(QDialog::Rejected);
        }
    });
}

// Answers the modal dialogs (message boxes too) that come up one after another, each with its reaction in turn.
inline void onNextDialogs(QList<std::function<void(QDialog *)>> reactions)
{
    if (reactions.isEmpty())
        return;
    const std::function<void(QDialog *)> first = reactions.takeFirst();
    onNextDialog([first, reactions](QDialog *dialog) {
        // Waiting before this one closes, so that it finds the next dialog as soon as that is up.
        onNextDialogs(reactions);
        first(dialog);
    });
}

// Fails the test and closes the dialog should a modal dialog come up before the pending events have run.
inline void failOnNextDialog()
{
    QTimer::singleShot(0, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "unexpected dialog: " << dialog->windowTitle().toStdString();
            dialog->done(QDialog::Rejected);
        }
    });
}

// Answers the next input dialog with Text, or cancels it when Text is null; Seen receives its title, label and
// proposal (joined by "|").
inline void answerInputDialog(const QString &text, QString *seen = nullptr)
{
    onNextDialog([text, seen](QDialog *dialog) {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        ASSERT_NE(input, nullptr);
        if (seen)
            *seen = input->windowTitle() + u'|' + input->labelText() + u'|' + input->textValue();
        if (text.isNull()) {
            input->reject();
            return;
        }
        input->setTextValue(text);
        input->accept();
    });
}

// Chooses File in the next file dialog.
inline void chooseInFileDialog(const QString &file)
{
    onNextDialog([file](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_NE(files, nullptr);
        files->selectFile(file);
        QMetaObject::invokeMethod(files, "accept");
    });
}
