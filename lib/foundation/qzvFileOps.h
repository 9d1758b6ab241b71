#pragma once

// File operations section of qzvLib: copying, moving and deleting single files with the framework's German error
// texts, temporary files, the process environment, the text forms of window placement and fonts kept in the
// user's ini files, the text of the last system error, and digit checks.

#include <QString>

class QFont;
class QWidget;

// --- Files -----------------------------------------------------------------------------------------------------

// Copies Src to Dest (a Dest ending in "/" gets Src's file name) with the hourglass on. The copy is written to a
// temporary file beside Dest that then replaces Dest, so Dest is never lost halfway and a read-only Dest is
// replaced too. Two names of one file (spelled differently, through a link) copy nothing: the result is true.
// With Check, a missing source and a failed copy are shown as errors.
bool FileCopy(const QString &src, const QString &dest, bool check = true);
// True when the file is gone afterwards (also when there was none); its write protection is lifted first.
bool FileDelete(const QString &fileName);
// FileDelete that shows an error with the system's reason when the file stays.
bool FileDeleteMsg(const QString &fileName);
// Moves (renames) Src to Dest, replacing Dest; true without doing anything when both name the same file or Src
// does not exist.
bool FileMove(const QString &src, const QString &dest);
// A new, empty file "$" + six random characters + ".tmp" in Dir (default: GetTempDir, else $TEMP), reachable only
// by the user; the folder is created when missing. Empty when it cannot be created.
QString GetTempFile(const QString &dir = QString());
// The user's private temporary folder (mode 0700) with "/"; empty when there is none.
QString GetTempDir(bool system = false);
// The system's text for the last error of the calling thread (errno), reduced to printable ASCII, CR, LF and
// German umlauts; empty when there is no error.
QString LastWinErrorText();
// The system's text for the pending error number of a file operation (errno), or "Fehler: " + the number when the
// system has no text for it; empty when none is pending. Reading it clears it.
QString IOResultText();

// --- Window placement: "width;height;left;top;Normal|Maximized" in ini section "View" ------------------------------

bool SetFormPlacement(QWidget *form, const QString &placement);
// A placement text that is not blank is applied; without one a form in the normal state is fitted to the desktop
// (fit) and then centred (center).
void ApplyFormPlacement(QWidget *form, const QString &placement, bool fit, bool center);
// The form's placement as text; a maximised form keeps the first four items of Stored, its normal placement, and
// fills items Stored lacks with the placement it has when restored.
QString FormPlacementText(const QWidget *form, const QString &stored);
// After a placement was applied: a form where no one sees it or can take hold of it (on a monitor that is gone, or
// its top edge beside every screen) moves onto the primary screen, and the normal placement of a maximised form is
// fitted to the desktop as a normal one is, so that restoring it gives a window that fits the screen.
void keepFormOnAScreen(QWidget *form);
void LoadFormPlacement(QWidget *form, const QString &iniFile, const QString &key,
    const QString &defaultValue = QString(), bool center = true);
bool SaveFormPlacement(QWidget *form, const QString &iniFile, const QString &key);

// --- Fonts: "name;size;F;K;U;D;colour;" ------------------------------------------------------------------------------

// Colour is the class library's colour value of the font (system colours negative). Empty without a font.
QString FontToStr(const QFont *font, int color);
// An empty name leaves the font (and the colour) unchanged.
void StrToFont(QFont *font, int *color, const QString &text);
