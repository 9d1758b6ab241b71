#pragma once

// One picture of one window: an entry of the screen list opens its window and hands it here, or opens it modally
// through the function its callers use, and the picture is taken once the window is up. The window is rendered
// as the platform draws it (offscreen, without the window manager's frame) into <folder>/<name>.png.

#include <QString>

#include <functional>

class QWidget;

class ScreenShot {
public:
    ScreenShot(const QString &Folder, const QString &Name);

    // Shows the window when it is hidden, lets it lay itself out and takes the picture.
    void take(QWidget *Window);
    // Runs Open, which opens a modal window and waits for it; the picture is taken of the modal window once it is
    // up, and the window is then closed as with Escape (rejected). Nothing is taken when no window comes.
    void takeModal(const std::function<void()> &Open);

    bool taken() const { return m_taken; }
    QString fileName() const;

private:
    void save(QWidget *Window);

    QString m_folder;
    QString m_name;
    bool m_taken = false;
};
