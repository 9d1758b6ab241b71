// tavek-host with a scripted clerk, for the tests of the program as a process: the program as tavek-host runs it
// (hostProgramMain, runTavekHostAttended), attended although offscreen, and a clerk who works through its modal
// windows one step after the other.
//
//     tavek-host-scripted STEPS --connection FILE --plugin NAME [PARAMETER-LINE...]
//
// STEPS: steps separated by ",", each "WINDOW/BUTTON". Once the modal window on top is WINDOW (its object name, or
// its class name when it has none, "QMessageBox") and shown, the clerk clicks its button BUTTON (an object name or
// the caption without "&"). Each step is told on standard error as "Schritt N: TITLE" (a message box adds " | " and
// its text, its lines joined by " / "). A modal window that no step expects is told as "Unerwartet: TITLE" and closed,
// as is the window on top when a step's window has not come up for a minute.

#include "host/HostRun.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <vector>

namespace {

void tell(const QString &Line)
{
    std::fputs(qPrintable(Line + u'\n'), stderr);
    std::fflush(stderr);
}

QString windowKey(const QWidget *Window)
{
    return Window->objectName().isEmpty() ? QString::fromLatin1(Window->metaObject()->className())
                                          : Window->objectName();
}

QString shown(const QWidget *Window)
{
    if (const auto *box = qobject_cast<const QMessageBox *>(Window))
        return Window->windowTitle() + QStringLiteral(" | ") + box->text().replace(u'\n', QStringLiteral(" / "));
    return Window->windowTitle();
}

QAbstractButton *buttonOf(QWidget *Window, const QString &Name)
{
    const QList<QAbstractButton *> buttons = Window->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->isVisible() && (button->objectName() == Name || button->text().remove(u'&') == Name))
            return button;
    }
    return nullptr;
}

// What else is shown, a window of messages among them.
void tellOtherWindows(const QWidget *Top)
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows) {
        if (window == Top || !window->isVisible())
            continue;
        QStringList texts { window->windowTitle() };
        for (const QPlainTextEdit *edit : window->findChildren<QPlainTextEdit *>())
            texts << edit->toPlainText();
        tell(QStringLiteral("Auch offen: ") + texts.join(QStringLiteral(" | ")));
    }
}

void closeWindow(QWidget *Window)
{
    QTimer::singleShot(0, Window, [Window] { Window->close(); });
}

class ScriptedClerk : public QObject {
public:
    explicit ScriptedClerk(const QStringList &Steps)
        : m_steps(Steps)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start(20);
        m_waiting.start();
    }

private:
    // A step at a time; the click comes from the event loop, so that the windows it opens run their own loops.
    void look()
    {
        QWidget *window = QApplication::activeModalWidget();
        if (!window || !window->isVisible() || !window->windowHandle() || !window->windowHandle()->isExposed())
            return;
        if (m_next >= m_steps.size()) {
            tell(QStringLiteral("Unerwartet: ") + shown(window));
            closeWindow(window);
            return;
        }
        const QString step = m_steps.at(m_next);
        if (windowKey(window) != step.section(u'/', 0, 0)) {
            if (m_waiting.elapsed() > 60000) {
                tell(QStringLiteral("Schritt %1 kam nicht; oben: ").arg(m_next + 1) + shown(window));
                tellOtherWindows(window);
                closeWindow(window);
                m_waiting.restart();
            }
            return;
        }
        tell(QStringLiteral("Schritt %1: ").arg(m_next + 1) + shown(window));
        ++m_next;
        m_waiting.restart();
        QAbstractButton *button = buttonOf(window, step.section(u'/', 1));
        if (!button) {
            tell(QStringLiteral("Knopf fehlt: ") + step);
            closeWindow(window);
            return;
        }
        QTimer::singleShot(0, button, [button] { button->click(); });
    }

    QStringList m_steps;
    qsizetype m_next = 0;
    QTimer m_timer;
    QElapsedTimer m_waiting;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        tell(QStringLiteral("Aufruf: tavek-host-scripted SCHRITTE --connection DATEI --plugin NAME [PARAMETER...]"));
        return HostExitUsage;
    }
    const QStringList steps = QString::fromLocal8Bit(argv[1]).split(u',', Qt::SkipEmptyParts);
    // The program's own arguments: its name, then everything after the steps.
    std::vector<char *> arguments { argv[0] };
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    arguments.push_back(nullptr);
    return hostProgramMain(int(arguments.size()) - 1, arguments.data(),
        [&steps](const QStringList &Arguments, QTextStream &Out, QTextStream &Err) {
            ScriptedClerk clerk(steps);
            return runTavekHostAttended(Arguments, Out, Err, true);
        });
}
