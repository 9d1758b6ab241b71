/*
 * Lines enter through the free functions at the end, which share one window held by instance();
 * AddDebugMessage and ShowDebugDlg create it when it is missing, while ClearDebugDlg and DebugDlg
 * only look at it. The program's folder, kept in sDebugAppPath, serves both as the start folder
 * for saving and as the first choice for writing the placement. Each show by the program loads the
 * placement and each hide by the program writes it back under the same key, so hiding is what
 * makes a moved or resized window last.
 */
#include "lib/dialogs/DebugDlg.h"

#include "lib/foundation/KeyModifiers.h"
#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/LineBreak.h"
#include "platform/core/WholeFileSave.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

const QString PlacementKey = QStringLiteral("Debug");
const QString PlacementFileName = QStringLiteral("debug.ini");

// The guarded pointer turns null if the window is ever deleted, so the next message builds a new
// one instead of using a dangling pointer.
QPointer<TfrmDebugDlg> &instance()
{
    static QPointer<TfrmDebugDlg> window;
    return window;
}

TfrmDebugDlg *createdWindow()
{
    QPointer<TfrmDebugDlg> &window = instance();
    if (!window)
        window = new TfrmDebugDlg;
    return window;
}

void showWindow(TfrmDebugDlg *window)
{
    // Showing a window that is already visible changes nothing, so raising is what brings it back
    // above the others.
    window->show();
    window->raise();
}

QString userPlacementFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(QStringLiteral("tavek/") + PlacementFileName);
}

// A file that does not exist yet counts as writable when its folder is; an existing read-only file
// does not, even in a writable folder.
bool writableFile(const QString &fileName)
{
    const QFileInfo folder(QFileInfo(fileName).absolutePath());
    return folder.isDir() && folder.isWritable() && (!QFileInfo::exists(fileName) || QFileInfo(fileName).isWritable());
}

bool saveLines(const QString &fileName, const QString &text)
{
    QString lines = text;
    // The editor separates its lines by a bare line feed. Each becomes CRLF and one more ends the
    // last line, so "a", line feed, "b" is saved as two ended lines.
    lines.replace(u'\n', CRLF);
    return saveWholeFile(fileName, QString(lines + CRLF).toUtf8());
}

} // namespace

TfrmDebugDlg::TfrmDebugDlg()
    : QDialog(nullptr)
{
    setWindowTitle(QStringLiteral("Debug"));
    setModal(false);
    resize(600, 400);
    // File names are appended to this path directly, so it has to end with the delimiter.
    sDebugAppPath = IncludeBackslash(GetAppDir());

    MemoDebug = new QPlainTextEdit(this);
    MemoDebug->setReadOnly(true);
    MemoDebug->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"));
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    MemoDebug->setFont(font);

    Panel1 = new QWidget(this);
    BitBtnClear = new QPushButton(QStringLiteral("&Löschen"), Panel1);
    btnCancel = new QPushButton(QStringLiteral("S&chließen"), Panel1);
    BtnSichern = new QPushButton(QStringLiteral("&Sichern"), Panel1);
    auto *buttons = new QHBoxLayout(Panel1);
    buttons->addWidget(BitBtnClear);
    buttons->addWidget(BtnSichern);
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    connect(BitBtnClear, &QPushButton::clicked, MemoDebug, &QPlainTextEdit::clear);
    // Hiding runs hideEvent, which saves the placement, and keeps the collected lines.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::hide);
    connect(BtnSichern, &QPushButton::clicked, this, &TfrmDebugDlg::BtnSichernClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MemoDebug);
    layout->addWidget(Panel1);
}

void TfrmDebugDlg::BtnSichernClick()
{
    const QString fileName = SelectSaveFile(this, QStringLiteral("DebugProtokoll sichern"), sDebugAppPath, QString(),
        QStringLiteral("Protokolldatei"), QStringLiteral("log"));
    if (fileName.isEmpty())
        return;
    if (!saveLines(fileName, MemoDebug->toPlainText()))
        ShowError(QStringLiteral("Die Datei ") + fileName + QStringLiteral(" konnte nicht gespeichert werden."));
}

QString TfrmDebugDlg::placementFileForReading() const
{
    const QString userFile = userPlacementFile();
    // The user's file wins only when it holds a placement for this window; otherwise the one
    // beside the program is used, even if that does not exist.
    if (!IsEmptyText(readIni(userFile, QStringLiteral("View"), PlacementKey)))
        return userFile;
    return sDebugAppPath + PlacementFileName;
}

QString TfrmDebugDlg::placementFileForWriting() const
{
    const QString besideProgram = sDebugAppPath + PlacementFileName;
    return writableFile(besideProgram) ? besideProgram : userPlacementFile();
}

void TfrmDebugDlg::showEvent(QShowEvent *event)
{
    // A spontaneous event comes from the window system, as when a minimised window is restored;
    // loading then would undo what the user has moved since.
    QDialog::showEvent(event);
    // The file routines report their problems themselves and never raise.
    if (!event->spontaneous()) {
        LoadFormPlacement(this, placementFileForReading(), PlacementKey, QString(), true);
        // Must follow the loading: the saved position may lie on a screen that is no longer
        // connected.
        keepFormOnAScreen(this);
    }
}

void TfrmDebugDlg::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    const QString fileName = placementFileForWriting();
    // The folder in the user's configuration may not exist before the first save; for an existing
    // folder this does nothing.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    SaveFormPlacement(this, fileName, PlacementKey);
}

void TfrmDebugDlg::keyPressEvent(QKeyEvent *event)
{
    // The window pops up with its lines focused while the user may be typing elsewhere. Qt makes its first button,
    // "&Löschen", the default one; a focused button takes Return itself, so Return that arrives here presses none.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && pressedAlone(*event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AddDebugMessage(const QString &Text)
{
    TfrmDebugDlg *window = createdWindow();
    window->sDebugAppPath = IncludeBackslash(GetAppDir());
    window->MemoDebug->appendPlainText(Text);
    showWindow(window);
}

void ClearDebugDlg()
{
    if (TfrmDebugDlg *window = instance())
        window->MemoDebug->clear();
    else
        WriteLogLine(QStringLiteral("ClearDebugDlg: Message-Fenster ist nicht aktiv"), QStringLiteral("DEBUG"));
}

void ShowDebugDlg()
{
    // Adding a message creates the window, so the pointer passed on below is set.
    if (!instance())
        AddDebugMessage(QString());
    showWindow(instance());
}

TfrmDebugDlg *DebugDlg()
{
    return instance();
}
