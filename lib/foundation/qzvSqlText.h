#pragma once

// Middle section of qzvLib: compare modes of search patterns, the SQL comment stripper that keeps the hint
// comments, hint lookups and the test whether a statement returns rows, registry values by full path (valid
// file names are in FileNames.h, included here), splitting and joining lists, and small window and user helpers.
//
// Single-quoted literals, quoted names and PostgreSQL dollar-quoted bodies ($$ ... $$, $tag$ ... $tag$) are
// left exactly as they are by every SQL routine here.

#include "lib/foundation/FileNames.h"
#include "platform/win/winRegistry.h"

#include <QList>
#include <QString>
#include <QStringList>

class QFont;
class QWidget;

// --- Compare modes -----------------------------------------------------------------------------------------------

enum TovkCompareMode {
    bcm_exact, // the whole text equals the pattern
    bcm_Wildleft, // the text ends with the pattern
    bcm_Wildright, // the text starts with the pattern
    bcm_instr, // the text contains the pattern
};

QString ParseSearchPattern(QString &pattern, TovkCompareMode &mode, bool lower);
bool MatchSearchPattern(const QString &pattern, const QString &text, TovkCompareMode mode, bool ignoreCase);
bool strStartsOrContains(const QString &sub, const QString &text, bool anywhere);
bool MatchesNumberMask(const QString &mask, const QString &text);

// --- SQL text ----------------------------------------------------------------------------------------------------

// The parts of an SQL text as the comment stripper sees them.
enum class SqlSegmentKind {
    Code,
    Quoted, // '...' with '' inside, "...", or E'...' with backslash escapes
    DollarBody, // $tag$ ... $tag$, up to the text's end when not closed
    BlockComment, // /* ... */
    Hint, // a block comment that opens with "/*+", "/*!" or "/*#"
    LineComment, // "--" up to the line end
};

struct SqlSegment {
    SqlSegmentKind kind;
    qsizetype start;
    qsizetype length;
};

// The segments of an SQL text, in order and without gaps. A "/*" without a closing "*/" is code.
QList<SqlSegment> SqlSegments(const QString &sql);

QString SQLStripComments(QString &sql, bool stripBlock, bool keepLineEndComments);
QString SQLStripCommentsEx(QString &sql, bool stripBlock, bool keepLineEndComments, bool removeHints);
QString SQLStripCommentLines(QString &sql);
bool SQLHasHint(const QString &hint, const QString &sql);
QString SQLHintValue(const QString &name, const QString &sql);
bool SQLIsSelect(const QString &sql, bool stripComments);
QString SQLTextCopy(const QString &sql, int flag);

// --- Registry ----------------------------------------------------------------------------------------------------

QString RegReadFullPath(const QString &path);
HKEY RegRootKey(const QString &name);
void RegSplitPath(const QString &path, QString &root, QString &subKey);
QString RegReadString(const QString &root, const QString &subKey);

// --- Lists -------------------------------------------------------------------------------------------------------

void strSplitTrimmed(QStringList &list, const QString &text, const QString &sep, bool outsideQuotes);
QString StringsToSemiText(const QStringList &strings);
QString strEscapeAll(const QString &text, bool flag);
QString strUnescape(const QString &text, bool flag);

// --- Windows, forms and users ------------------------------------------------------------------------------------

// Asks for a computer name; "" when cancelled.
QString BrowseForComputer(QWidget *owner, const QString &title);
// Looks among the program's own top-level windows, by class name, else by the beginning of the title.
bool ActivateAppWindow(const QString &classOrTitle, bool foreground);
void ControlScreenPos(const QWidget *control, int &x, int &y);
void CenterForm(QWidget *form);
void FormCenterPos(const QWidget *form, int &left, int &top);
void FitFormToDesktop(QWidget *form, int margin);
int TextWidthOf(const QFont &font, const QString &text);
bool OnOffToBool(const QString &text);
QString BoolToOnOff(bool flag);
QString GetComputerNameStr();
QString GetWinUserName();
QString GetUserAndComputer();
