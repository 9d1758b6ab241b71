#include "apps/screens/ScreenShot.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace {

// Lets the window lay itself out and paint.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Escape answers a message box with its cancel button; a dialog that ignores Escape is ended all the same.
void closeAsWithEscape(QWidget *Window)
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(Window, &escape);
    if (!Window->isVisible())
        return;
    if (auto *dialog = qobject_cast<QDialog *>(Window))
        dialog->done(QDialog::Rejected);
    else
        Window->close();
}

} // namespace

ScreenShot::ScreenShot(const QString &Folder, const QString &Name)
    : m_folder(Folder)
    , m_name(Name)
{
}

QString ScreenShot::fileName() const
{
    return QDir(m_folder).filePath(m_name + QStringLiteral(".png"));
}

void ScreenShot::save(QWidget *Window)
{
    settle();
    m_taken = Window->grab().save(fileName(), "PNG");
}

void ScreenShot::take(QWidget *Window)
{
    if (!Window)
        return;
    if (!Window->isVisible())
        Window->show();
    save(Window);
}

void ScreenShot::takeModal(const std::function<void()> &Open)
{
    // The modal loop runs the timer; a window that never comes stops the watch after a while.
    QTimer watch;
    const QDeadlineTimer deadline(10000);
    QObject::connect(&watch, &QTimer::timeout, [this, &watch, &deadline] {
        QWidget *window = QApplication::activeModalWidget();
        if (!window) {
            if (deadline.hasExpired())
                watch.stop();
            return;
        }
        watch.stop();
        save(window);
        closeAsWithEscape(window);
    });
    watch.start(20);
    Open();
}
