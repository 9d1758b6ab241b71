/*
 * Copies, moves and deletes files through the system's own calls, and turns window placements and
 * fonts into texts separated by semicolons and back. FileCopy, and FileMove across file systems,
 * write a temporary file beside the target and rename it over the target, so a failed copy leaves
 * the old target in place. SaveFormPlacement stores what FormPlacementText builds;
 * LoadFormPlacement reads it and passes it through ApplyFormPlacement to SetFormPlacement. System
 * errors travel as errno values: the helpers return them, while LastWinErrorText and IOResultText
 * read errno itself and so must be called directly after the failed call.
 */
#include "lib/foundation/qzvFileOps.h"

#include "lib/foundation/Directories.h"
#include "lib/foundation/Environment.h"
#include "lib/foundation/MessageDlgCheck.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "platform/core/LineBreak.h"
#include "platform/win/winTempFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Saving and loading must use the same section, or stored placements are not found again.
const QString PlacementSection = QStringLiteral("View");
constexpr int PlacementMargin = 60;

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Two names of one file: the same file once links and "." / ".." are resolved, or the same inode (hard links,
// folders that ignore case).
bool sameFile(const QString &a, const QString &b)
{
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    // A missing file has an empty canonical path; without the first test two missing files would
    // count as the same one.
    if (!canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath())
        return true;
    struct stat infoA { };
    struct stat infoB { };
    return stat(native(a).constData(), &infoA) == 0 && stat(native(b).constData(), &infoB) == 0
        && infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
}

int writeAll(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        // write() may take fewer bytes than offered, so the rest is offered again until nothing is
        // left. An interruption by a signal is no failure and is repeated.
        const ssize_t written = write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        size -= written;
    }
    return 0;
}

// Copies the content, the mode and the times of one open file to another; 0 or the errno of the failure.
int copyContent(int in, int out)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (const int error = writeAll(out, buffer, got))
            return error;
    }
    struct stat info { };
    // The copy takes the source's permission bits, not those of the file it will replace. The
    // owner is not carried over.
    if (fstat(in, &info) != 0 || fchmod(out, info.st_mode & 07777) != 0)
        return errno;
    // The times come last, because writing content would set the modification time anew.
    const struct timespec times[2] = { info.st_atim, info.st_mtim };
    return futimens(out, times) == 0 ? 0 : errno;
}

// Writes a copy of Src beside Dest and puts it in Dest's place in one step; 0 or the errno of the failure.
int copyReplacing(const QString &src, const QString &dest)
{
    const int in = open(native(src).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    // The temporary file must lie in the target's folder: rename() does not work across file
    // systems.
    const QString folder = GetFileDir(dest);
    int out = -1;
    const QString temp = createTempFile(
        folder.isEmpty() ? QStringLiteral(".") : folder, QStringLiteral("$"), QStringLiteral(".tmp"), &out);
    if (temp.isEmpty()) {
        // The code is saved first, since close() may overwrite errno.
        const int error = errno;
        close(in);
        return error;
    }
    int error = copyContent(in, out);
    close(in);
    // close() can be the first to report a failed write, so its result counts, but an earlier
    // error is kept.
    if (close(out) != 0 && error == 0)
        error = errno;
    // A link at the target's name is itself replaced by the copy; the file it points to stays as
    // it was.
    if (error == 0 && rename(native(temp).constData(), native(dest).constData()) != 0)
        error = errno;
    // Once the rename has succeeded the temporary name is gone; after any failure the file is
    // still there and has to be removed.
    if (error != 0)
        unlink(native(temp).constData());
    return error;
}

// Deletes an existing file; true when it is gone afterwards, else Error holds the system's code.
bool removeFile(const QString &fileName, int &error)
{
    // A link goes without its own mode; clearing it would make the file it points to writable.
    if (!QFileInfo(fileName).isSymLink())
        FileClearAttr(fileName);
    error = unlink(native(fileName).constData()) == 0 ? 0 : errno;
    // What counts is whether the file is still there: one that somebody else removed in between is
    // a success, even though the error code is then set.
    return !FileExists(fileName);
}

QString systemErrorLine(int code)
{
    return QStringLiteral("Fehler ") + QString::number(code) + QStringLiteral(": ") + ErrorMsg(code);
}

bool isNormalState(const QWidget *form)
{
    return !(form->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

// A form whose size the user cannot change.
bool hasDialogBorder(const QWidget *form)
{
    // Equal minimum and maximum sizes leave nothing to drag.
    return form->minimumSize() == form->maximumSize();
}

} // namespace

// --- Files -----------------------------------------------------------------------------------------------------

bool FileCopy(const QString &src, const QString &dest, bool check)
{
    const HourglassScope hourglass;
    // The flag picks the existence test here and decides below whether a failed copy is shown;
    // without it a failure is told by the return value alone.
    if (check ? !CheckFileExists(src) : !FileExists(src))
        return false;
    QString target = dest;
    // A target ending in a separator is a folder and gets the source's file name: "a/x.txt" to
    // "out/" becomes "out/x.txt". A closing backslash turns into a slash.
    if (target.endsWith(u'/') || target.endsWith(u'\\'))
        target = target.chopped(1) + u'/' + GetFileName(src);
    // Copying a file onto itself counts as done. Going on would replace the target's name by a new
    // file and so separate two hard links, or put a file where a link was.
    if (src == target || sameFile(src, target))
        return true;
    const int error = copyReplacing(src, target);
    if (error == 0)
        return true;
    if (check) {
        ShowError(QStringLiteral("Die Datei ") + src + QStringLiteral(" konnte nicht nach ") + target
            + QStringLiteral(" kopiert werden.") + CRLF + systemErrorLine(error));
    }
    return false;
}

bool FileDelete(const QString &fileName)
{
    int error = 0;
    // A file that does not exist counts as deleted.
    return !FileExists(fileName) || removeFile(fileName, error);
}

bool FileDeleteMsg(const QString &fileName)
{
    int error = 0;
    if (!FileExists(fileName) || removeFile(fileName, error))
        return true;
    ShowError(QStringLiteral("Die Datei ") + fileName + QStringLiteral(" konnte nicht gelöscht werden.") + CRLF
        + systemErrorLine(error));
    return false;
}

bool FileMove(const QString &src, const QString &dest)
{
    // Two names of one file and a missing source both answer true, so true does not prove that
    // there is a file at the target.
    if (strTrim(src) == strTrim(dest) || sameFile(src, dest) || !FileExists(src))
        return true;
    if (rename(native(src).constData(), native(dest).constData()) == 0)
        return true;
    // Only EXDEV, a target on another file system, leads to the copy; other errors end in false.
    // If the source cannot be removed after copying, the answer is false and both files exist.
    int error = errno;
    // Another file system: copy, then remove the source.
    return error == EXDEV && copyReplacing(src, dest) == 0 && removeFile(src, error);
}

QString GetTempFile(const QString &dir)
{
    QString folder = dir;
    // The folders are tried in order: the caller's, the private temporary folder, then the TEMP
    // variable. With none of them the answer is empty.
    if (IsEmptyText(folder))
        folder = GetTempDir(false);
    if (IsEmptyText(folder))
        folder = GetEnvVar(QStringLiteral("TEMP"));
    if (IsEmptyText(folder))
        return QString();
    if (!QFileInfo(folder).isDir())
        EnsureDirectory(folder, false, true);
    // The folder itself is tested again, since the outcome of creating it is not looked at above.
    if (!QFileInfo(folder).isDir())
        return QString();
    return createTempFile(folder, QStringLiteral("$"), QStringLiteral(".tmp"));
}

QString GetTempDir(bool system)
{
    const QString folder = privateTempFolder();
    // The closing slash lets callers append a file name directly. An empty answer stays empty,
    // because a lone "/" would mean the root folder.
    return folder.isEmpty() ? QString() : folder + u'/';
}

QString LastWinErrorText()
{
    // errno is read before anything else can change it. It is not reset here, unlike in
    // IOResultText, so a second call can give the same text.
    const int code = errno;
    if (code == 0)
        return QString();
    static const QString umlauts = QStringLiteral("ÄÖÜßäöü");
    QString text = ErrorMsg(code).left(2024);
    for (QChar &c : text) {
        const bool printable = c >= u' ' && c <= u'~';
        // Each unwanted character becomes one blank, so the length stays; line breaks and the
        // listed umlauts are kept, other accented letters are not.
        if (!printable && c != u'\r' && c != u'\n' && !umlauts.contains(c))
            c = u' ';
    }
    return text;
}

QString IOResultText()
{
    const int code = errno;
    // Reading uses the error up: a second call without a new failure gives an empty text.
    errno = 0;
    if (code == 0)
        return QString();
    // The C library names exactly the numbers it has a text for; for the others it makes up "Unknown error".
    if (!strerrorname_np(code))
        return QStringLiteral("Fehler: ") + QString::number(code);
    return ErrorMsg(code);
}

// --- Window placement ------------------------------------------------------------------------------------------

bool SetFormPlacement(QWidget *form, const QString &placement)
{
    if (!form)
        return false;
    const QString sep = QStringLiteral(";");
    // The items count from 1: width, height, left, top, state. An empty item keeps the form's
    // present value, and a negative one is replaced: "800;600;-5;40;Normal" gives 800 by 600 at 0,
    // 40, while a negative width gives 100.
    const auto item = [&](int n) { return getToken(placement, sep, n); };
    const auto number = [&](int n, int lowest, int replacement) {
        const int value = StrToIntSafe(item(n));
        return value < lowest ? replacement : value;
    };
    // A form of fixed size only takes the position and the state.
    if (!hasDialogBorder(form)) {
        const int width = IsEmptyText(item(1)) ? form->width() : number(1, 0, 100);
        const int height = IsEmptyText(item(2)) ? form->height() : number(2, 0, 100);
        form->resize(width, height);
    }
    const int left = IsEmptyText(item(3)) ? form->x() : number(3, 0, 0);
    const int top = IsEmptyText(item(4)) ? form->y() : number(4, 0, 0);
    form->move(left, top);
    if (SameTextTrim(item(5), QStringLiteral("NORMAL"))) {
        form->setWindowState(form->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
        FitFormToDesktop(form, PlacementMargin);
    } else {
        // Any state but NORMAL, a missing one included, maximises. Size and position were set
        // before, so they are what the form returns to when restored.
        form->setWindowState((form->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    }
    return true;
}

void ApplyFormPlacement(QWidget *form, const QString &placement, bool fit, bool center)
{
    if (!form)
        return;
    // A stored placement wins over both flags. Centring happens only together with fitting, and a
    // maximised or minimised form is left alone.
    if (!IsEmptyText(placement)) {
        SetFormPlacement(form, placement);
    } else if (fit && isNormalState(form)) {
        FitFormToDesktop(form, PlacementMargin);
        if (center)
            CenterForm(form);
    }
}

void keepFormOnAScreen(QWidget *form)
{
    // Child widgets have no normal geometry of their own, and a window may not have a valid one
    // yet; position and size stand in for it.
    const QRect normal = form->isWindow() && form->normalGeometry().isValid() ? form->normalGeometry()
                                                                              : QRect(form->pos(), form->size());
    const Qt::WindowStates state = form->windowState();
    const Qt::WindowStates normalState = state & ~(Qt::WindowMaximized | Qt::WindowMinimized);
    // The window is taken hold of at its top edge: beside every screen (above a lower one) it is out of reach also
    // when its lower part shows.
    const QRect topEdge(normal.topLeft(), QSize(normal.width(), 1));
    const QList<QScreen *> screens = QGuiApplication::screens();
    const bool onAScreen = std::any_of(screens.cbegin(), screens.cend(),
        [&topEdge](const QScreen *screen) { return screen->availableGeometry().intersects(topEdge); });
    const QScreen *primary = QGuiApplication::primaryScreen();
    // A maximised or minimised form goes on even when it lies on a screen, so that its normal
    // placement is fitted too. Without a primary screen there is nothing to measure against.
    if ((onAScreen && state == normalState) || !primary)
        return;
    // The window system maximises on the screen the normal placement lies on: that placement moves.
    form->setWindowState(normalState);
    if (!onAScreen) {
        const QRect area = primary->availableGeometry();
        // The size is cut to the screen before centring, so the offsets cannot be negative: 800 by
        // 600 in an area of 1920 by 1040 moves by 560 and 220.
        const QSize size = normal.size().boundedTo(area.size());
        form->resize(size);
        form->move(area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2));
    }
    FitFormToDesktop(form, PlacementMargin);
    // The former state returns last, after the normal placement is in order.
    form->setWindowState(state);
}

void LoadFormPlacement(
    QWidget *form, const QString &iniFile, const QString &key, const QString &defaultValue, bool center)
{
    // Without an ini file the default value itself serves as the placement.
    const QString placement
        = IsEmptyText(iniFile) ? defaultValue : readIni(iniFile, PlacementSection, key, defaultValue);
    ApplyFormPlacement(form, placement, true, center);
}

QString FormPlacementText(const QWidget *form, const QString &stored)
{
    // Full screen is stored as maximised, since the text knows only two states.
    const bool maximized = form->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    // A maximised or minimised form is stored with the placement it has when it is restored.
    // A shown window's normal geometry is that of its client area; the stored position is that of the frame, as
    // move() takes it.
    const QPoint frameOffset
        = form->isVisible() ? form->geometry().topLeft() - form->frameGeometry().topLeft() : QPoint();
    const QRect normal = !isNormalState(form) && form->normalGeometry().isValid()
        ? form->normalGeometry().translated(-frameOffset)
        : QRect(form->pos(), form->size());
    const QStringList current { QString::number(normal.width()), QString::number(normal.height()),
        QString::number(normal.x()), QString::number(normal.y()) };
    QStringList items;
    for (int n = 1; n <= 4; ++n) {
        // A maximised form keeps the normal placement stored before, so that it comes back when restored.
        const QString kept = maximized ? getToken(stored, QStringLiteral(";"), n) : QString();
        // Each item is decided on its own: with "800;600" stored, a maximised form keeps that size
        // and takes the position from its present normal placement. A form that is only minimised
        // takes all four from there and is stored as "Normal".
        items << (IsEmptyText(kept) ? current.at(n - 1) : kept);
    }
    items << (maximized ? QStringLiteral("Maximized") : QStringLiteral("Normal"));
    return items.join(u';');
}

bool SaveFormPlacement(QWidget *form, const QString &iniFile, const QString &key)
{
    if (!form)
        return false;
    // The old text is needed only for the items a maximised form keeps, so a form in normal state
    // skips reading it.
    const QString stored = isNormalState(form) ? QString() : readIni(iniFile, PlacementSection, key, QString());
    return writeIni(iniFile, PlacementSection, key, FormPlacementText(form, stored), false);
}

// --- Fonts -----------------------------------------------------------------------------------------------------

QString FontToStr(const QFont *font, int color)
{
    if (!font)
        return QString();
    // A font set in pixels has no point size; at 96 pixels per inch, 16 pixels become 12 points.
    const int size = font->pointSize() > 0 ? font->pointSize() : qRound(font->pixelSize() * 72.0 / 96.0);
    const auto flag = [](bool set, const char *letter) { return set ? QString::fromLatin1(letter) : QString(); };
    const QStringList items = { font->family(), QString::number(size), flag(font->bold(), "F"),
        flag(font->italic(), "K"), flag(font->underline(), "U"), flag(font->strikeOut(), "D"), QString::number(color) };
    // The attributes keep their places even when unset, because StrToFont reads by position: a
    // bold 12 point font with colour 0 gives "Sans;12;F;;;;0;".
    return items.join(u';') + u';';
}

void StrToFont(QFont *font, int *color, const QString &text)
{
    const QString sep = QStringLiteral(";");
    const QString name = getToken(text, sep, 1);
    // Without a family name neither the font nor the colour is touched.
    if (!font || name.isEmpty())
        return;
    font->setFamily(name);
    const int size = StrToIntSafe(getToken(text, sep, 2));
    // A size of 0 or less leaves the font's present size.
    if (size > 0)
        font->setPointSize(size);
    // Any text in an attribute's place switches it on, and an empty one switches it off; the
    // letter itself is not compared.
    font->setBold(!getToken(text, sep, 3).isEmpty());
    font->setItalic(!getToken(text, sep, 4).isEmpty());
    font->setUnderline(!getToken(text, sep, 5).isEmpty());
    font->setStrikeOut(!getToken(text, sep, 6).isEmpty());
    if (color)
        *color = StrToIntSafe(getToken(text, sep, 7));
}
