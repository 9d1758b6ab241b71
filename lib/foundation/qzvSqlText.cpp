/*
 * Splits SQL text into code, quoted, comment, hint and dollar-body segments and strips comments on
 * the basis of that split. A strip request first asks a per-thread store of recent answers; on a
 * miss the parts that must survive are masked, a rule is applied to whole lines, and the parts are
 * put back. The test for a select statement reads hints first and then searches the stripped text
 * for words. Separate helpers match search patterns, read registry values from an ini-style hive
 * file, split and escape lists, and find, centre or resize windows. Apart from the store of
 * stripped texts, nothing here is kept between calls.
 */
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/HasWindows.h"

#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/RecentAnswers.h"
#include "platform/core/SqlQuotedEnd.h"
#include "platform/core/SystemCase.h"
#include "platform/core/TextCharacters.h"
#include "platform/ini/ovkIniFile.h"
#include "platform/win/winSystem.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <tuple>

namespace {

// --- Segments ----------------------------------------------------------------------------------------------------

bool opensHint(const QString &sql, qsizetype i)
{
    const QStringView opener = QStringView(sql).mid(i, 3);
    return opener == u"/*+" || opener == u"/*!" || opener == u"/*#";
}

// --- Masking -----------------------------------------------------------------------------------------------------

// Parts that the line rules of the stripper must not touch are stood in for by a marker without blanks, quotes
// or line breaks: a noncharacter, the part's number and a closing noncharacter. The input may hold these
// characters too: in the text that stays, each of them is masked as a part of its own, so that every marker
// character left belongs to a marker.
const QChar MarkKept(0xFDD0);
const QChar MarkDollar(0xFDD1);
const QChar MarkEnd(0xFDD2);

bool isMarkerChar(QChar ch)
{
    return ch == MarkKept || ch == MarkDollar || ch == MarkEnd;
}

// Holds the masked parts of one text. Calls to mark and plain build the masked text first, restore
// reads it afterwards. Parts are only appended, so a number written into a marker stays valid; a
// marker means nothing to another instance.
class MaskedSql {
public:
    QString mark(const QString &part, bool dollar)
    {
        // The part is appended before its number is taken, hence size() - 1: the third part gets
        // the number 2 between its opening and closing marker characters.
        m_parts.append({ part, dollar });
        return (dollar ? MarkDollar : MarkKept) + QString::number(m_parts.size() - 1) + MarkEnd;
    }

    // Text that stays as it is, its marker characters masked.
    QString plain(const QString &text)
    {
        // Most texts hold no marker character; they are returned as they are, without building a
        // copy.
        if (std::none_of(text.cbegin(), text.cend(), isMarkerChar))
            return text;
        QString out;
        out.reserve(text.size());
        for (const QChar ch : text) {
            if (isMarkerChar(ch))
                out += mark(QString(ch), false);
            else
                out += ch;
        }
        return out;
    }

    // Puts every part back in one pass; the quoted line-break literal "'#$D#$A'" becomes CR LF outside dollar
    // bodies (it may run over several parts, as in 'a'#$D#$A'b').
    QString restore(const QString &text) const
    {
        QString out;
        // Replacement waits until run is complete, because the quote before #$D#$A may end one
        // part and the quote after it may begin the next. 'a'#$D#$A'b' is gathered from two quoted
        // parts and the code between them, and comes out as one literal with CR LF between a and
        // b.
        QString run; // text since the last dollar body
        out.reserve(text.size());
        qsizetype i = 0;
        while (i < text.size()) {
            const QChar ch = text.at(i);
            if (ch != MarkKept && ch != MarkDollar) {
                // A stretch without markers goes over whole.
                const auto stretchEnd = std::find_if(
                    text.cbegin() + i + 1, text.cend(), [](QChar c) { return c == MarkKept || c == MarkDollar; });
                const qsizetype next = stretchEnd - text.cbegin();
                run += QStringView(text).mid(i, next - i);
                i = next;
                continue;
            }
            // The digits between the opening character and the next closing one are the index into
            // m_parts.
            const qsizetype end = text.indexOf(MarkEnd, i);
            bool ok = false;
            const qsizetype index = end < 0 ? -1 : text.mid(i + 1, end - i - 1).toLongLong(&ok);
            // Without a closing character or a valid index this is no marker: the single character
            // is kept as text and the scan goes on behind it, so the loop still advances.
            if (!ok || index < 0 || index >= m_parts.size()) {
                run += ch;
                ++i;
                continue;
            }
            // The text of a part is copied without being scanned again, so marker characters
            // inside a quoted literal or a comment are not taken for markers.
            const Part &part = m_parts.at(index);
            if (part.dollar) {
                // The text before a dollar body is finished and converted here, while the body
                // itself is added untouched. A line-break literal therefore cannot be recognised
                // across a dollar body.
                out += lineBreaksOf(run) + part.text;
                run.clear();
            } else {
                run += part.text;
            }
            i = end + 1;
        }
        return out + lineBreaksOf(run);
    }

private:
    static QString lineBreaksOf(QString text) { return text.replace(QLatin1String("'#$D#$A'"), QLatin1String("\r\n")); }

    struct Part {
        QString text;
        bool dollar = false;
    };
    QList<Part> m_parts;
};

enum class LineRule {
    StripComments, // blank lines and "--" lines go, line ends lose their "--" comment
    KeepLineEnds, // blank lines and "--" lines go
    CommentLinesOnly, // only "--" lines go
};

void applyLineRule(QStringList &lines, LineRule rule)
{
    const QString comment = QStringLiteral("--");
    if (rule != LineRule::CommentLinesOnly) {
        StringsStripMarkedLines(lines, comment, QString(), rule == LineRule::KeepLineEnds);
        return;
    }
    // Unlike the other two rules this one keeps blank lines, and a "--" comment behind code stays
    // on its line.
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                    [&comment](const QString &line) { return line.trimmed().startsWith(comment); }),
        lines.end());
}

QString stripSql(const QString &sql, bool stripBlock, bool removeHints, LineRule rule)
{
    MaskedSql mask;
    QString masked;
    for (const SqlSegment &segment : SqlSegments(sql)) {
        QString part = sql.mid(segment.start, segment.length);
        switch (segment.kind) {
        case SqlSegmentKind::Code:
        case SqlSegmentKind::LineComment:
            // Line comments are left readable on purpose: the line rule finds them by their "--",
            // which it could not do inside a marker.
            masked += mask.plain(part);
            break;
        case SqlSegmentKind::BlockComment:
            if (!stripBlock)
                masked += mask.mark(part, false);
            break;
        case SqlSegmentKind::Hint:
            if (stripBlock && removeHints && part.startsWith(QLatin1String("/*+")))
                break;
            // SQLIsSelect accepts REQUEST as well as SELECT, so a statement marked this way is
            // still taken for a select after stripping. The comparison ignores case, but the whole
            // hint must match, without blanks inside.
            if (stripBlock && part.compare(QLatin1String("/*#SELECT*/"), Qt::CaseInsensitive) == 0)
                part = QStringLiteral("/*#REQUEST*/");
            masked += mask.mark(part, false);
            break;
        case SqlSegmentKind::Quoted:
            // Masking hides a "--" or a line break inside a literal, so the line rule neither cuts
            // the literal nor drops one of its lines.
            masked += mask.mark(part, false);
            break;
        case SqlSegmentKind::DollarBody:
            masked += mask.mark(part, true);
            break;
        }
    }
    QStringList lines = strTextToLines(masked);
    applyLineRule(lines, rule);
    QString joined;
    // Each line that is left gets CR LF, the last one included, whatever line breaks the input
    // had. Breaks inside masked parts come back unchanged with restore, which therefore has to run
    // after the joining.
    for (const QString &line : std::as_const(lines))
        joined += line + QStringLiteral("\r\n");
    return mask.restore(joined);
}

// The stripped text hangs on the text and the switches alone; a run strips the same few statements again and
// again (each request and each package call several times), so the last texts of the thread keep their answer.
QString keptStrip(const QString &sql, bool stripBlock, bool removeHints, LineRule rule)
{
    using Question = std::tuple<QString, bool, bool, LineRule>;
    // One store per thread, so no lock is needed. Each of the switches is part of the key, because
    // the same text gives different results under different rules.
    thread_local RecentAnswers<Question, QString, 32> kept;
    Question asked { sql, stripBlock, removeHints, rule };
    if (const QString *answer = kept.find(asked))
        return *answer;
    // stripSql reads the parameters and not asked: the order in which the two arguments are
    // evaluated is not fixed, and asked may already have been moved from.
    return kept.keep(std::move(asked), stripSql(sql, stripBlock, removeHints, rule));
}

// --- Patterns ----------------------------------------------------------------------------------------------------

bool isWildcard(QChar ch)
{
    return ch == u'#' || ch == u'%' || ch == u'*' || ch == u'?';
}

QRect primaryScreenRect()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

} // namespace

// --- Compare modes -----------------------------------------------------------------------------------------------

QString ParseSearchPattern(QString &pattern, TovkCompareMode &mode, bool lower)
{
    // The end of the pattern decides first. "abc" and "abc*" match as a beginning, "abc." matches
    // exactly, and "abc.." stands for a beginning with a real dot, "abc.". A leading wildcard
    // opens the start: "*abc" is searched anywhere, "*abc." at the end of the text. The pattern is
    // changed in place and also returned.
    bool openEnd = true;
    if (pattern.endsWith(QLatin1String(".."))) {
        pattern.chop(1);
    } else if (pattern.endsWith(u'.')) {
        pattern.chop(1);
        openEnd = false;
    }
    bool openStart = false;
    // One wildcard is taken from each end at most, and the emptiness test is repeated because a
    // pattern such as "*" is used up by the first removal.
    if (!pattern.isEmpty() && isWildcard(pattern.front())) {
        pattern.remove(0, 1);
        openStart = true;
    }
    if (!pattern.isEmpty() && isWildcard(pattern.back()))
        pattern.chop(1);
    if (openStart)
        mode = openEnd ? bcm_instr : bcm_Wildleft;
    else
        mode = openEnd ? bcm_Wildright : bcm_exact;
    if (lower)
        pattern = strLowerSys(pattern);
    return pattern;
}

bool MatchSearchPattern(const QString &pattern, const QString &text, TovkCompareMode mode, bool ignoreCase)
{
    QString bare = pattern;
    // Only the text is lower-cased. With ignoreCase the caller must pass a pattern that is already
    // in lower case, as ParseSearchPattern gives it when lower is set.
    QString subject = ignoreCase ? strLowerSys(text) : text;
    // "?" stands for any one character: that character is dropped from both, counted in characters, as one beyond
    // the BMP is two units.
    for (qsizetype at = bare.indexOf(u'?'); at >= 0; at = bare.indexOf(u'?')) {
        // For an exact match of "a?c" with "abc", the "?" has one character before it, so "b" goes
        // from the text and both sides become "ac". As each round removes a place from both sides,
        // the positions of later question marks still fit.
        const qsizetype from = unitsOfCharacters(subject, characterCount(QStringView(bare).first(at)));
        bare.remove(at, 1);
        subject.remove(from, unitsOfCharacters(QStringView(subject).sliced(from), 1));
    }
    switch (mode) {
    case bcm_exact:
        return subject == bare;
    case bcm_Wildleft:
        return subject.right(bare.size()) == bare;
    case bcm_Wildright:
        return subject.left(bare.size()) == bare;
    case bcm_instr:
        return subject.contains(bare);
    }
    return false;
}

// An empty sub matches any text, in both variants.
bool strStartsOrContains(const QString &sub, const QString &text, bool anywhere)
{
    const QString upperSub = strUpperSys(sub);
    const QString upperText = strUpperSys(text);
    return anywhere ? upperText.contains(upperSub) : upperText.startsWith(upperSub);
}

// Blanks are ignored on both sides, "9" stands for one digit and "." for itself. "99.99" accepts
// "12.34" but not "1.234", where the dot meets a "9". Any other mask character matches nothing,
// and two empty texts match.
bool MatchesNumberMask(const QString &mask, const QString &text)
{
    const QString m = QString(mask).remove(u' ');
    const QString t = QString(text).remove(u' ');
    if (m.size() != t.size())
        return false;
    for (qsizetype i = 0; i < m.size(); ++i) {
        const bool dots = m.at(i) == u'.' && t.at(i) == u'.';
        const bool digit = m.at(i) == u'9' && t.at(i) >= u'0' && t.at(i) <= u'9';
        if (!dots && !digit)
            return false;
    }
    return true;
}

// --- SQL text ----------------------------------------------------------------------------------------------------

QList<SqlSegment> SqlSegments(const QString &sql)
{
    QList<SqlSegment> segments;
    qsizetype codeStart = 0;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar ch = sql.at(i);
        const QChar next = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        SqlSegmentKind kind = SqlSegmentKind::Code;
        // Stays negative for ordinary code and for an opener without an end.
        qsizetype end = -1;
        if (ch == u'\'' || ch == u'"') {
            kind = SqlSegmentKind::Quoted;
            end = quotedEnd(sql, i, ch);
        } else if (opensEscapeString(sql, i)) {
            kind = SqlSegmentKind::Quoted;
            end = escapeStringEnd(sql, i + 1);
        } else if (ch == u'-' && next == u'-') {
            kind = SqlSegmentKind::LineComment;
            end = lineCommentEnd(sql, i);
        } else if (ch == u'/' && next == u'*') {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            kind = opensHint(sql, i) ? SqlSegmentKind::Hint : SqlSegmentKind::BlockComment;
            end = close < 0 ? -1 : close + 2;
        } else if (ch == u'$') {
            kind = SqlSegmentKind::DollarBody;
            end = dollarQuoteEnd(sql, i);
        }
        // An unclosed opener is treated as one character of code and the scan goes on right behind
        // it, so later quotes and comments are still recognised.
        if (end < 0) {
            ++i;
            continue;
        }
        // Code is not collected character by character: the stretch since the last segment is
        // added once something else begins, and skipped when it is empty.
        if (i > codeStart)
            segments.append({ SqlSegmentKind::Code, codeStart, i - codeStart });
        segments.append({ kind, i, end - i });
        i = codeStart = end;
    }
    if (sql.size() > codeStart)
        segments.append({ SqlSegmentKind::Code, codeStart, sql.size() - codeStart });
    return segments;
}

// Changes the caller's text and returns the same result. Hints survive this variant, whatever
// stripBlock says.
QString SQLStripComments(QString &sql, bool stripBlock, bool keepLineEndComments)
{
    return SQLStripCommentsEx(sql, stripBlock, keepLineEndComments, false);
}

QString SQLStripCommentsEx(QString &sql, bool stripBlock, bool keepLineEndComments, bool removeHints)
{
    // With keepLineEndComments, lines that are blank or hold just a "--" comment still go;
    // comments behind code stay.
    sql = keptStrip(SQLTextCopy(sql, 0), stripBlock, removeHints,
        keepLineEndComments ? LineRule::KeepLineEnds : LineRule::StripComments);
    return sql;
}

// Block comments go and hints stay. Of the "--" comments, just those standing on a line of their
// own are removed.
QString SQLStripCommentLines(QString &sql)
{
    sql = keptStrip(SQLTextCopy(sql, 0), true, false, LineRule::CommentLinesOnly);
    return sql;
}

bool SQLHasHint(const QString &hint, const QString &sql)
{
    const QString close = QStringLiteral("*/");
    return sql.contains(QStringLiteral("/*#") + hint + close) || sql.contains(QStringLiteral("/*+") + hint + close);
}

QString SQLHintValue(const QString &name, const QString &sql)
{
    const QString opener = name.startsWith(QLatin1String("/*")) ? name : QStringLiteral("/*#") + name + u'=';
    const qsizetype at = sql.indexOf(opener);
    if (at < 0)
        return QString();
    const qsizetype valueStart = at + opener.size();
    const qsizetype close = sql.indexOf(QLatin1String("*/"), valueStart);
    // A missing hint, an unclosed one and one without a value all give an empty text, so the
    // caller cannot tell them apart.
    return close < 0 ? QString() : sql.mid(valueStart, close - valueStart).trimmed();
}

bool SQLIsSelect(const QString &sql, bool stripComments)
{
    // Every hint opens with "/*": a text without one has none (most statements of a script).
    const bool comment = sql.contains(QStringView(u"/*"));
    // Hints overrule the words of the statement and are read before stripping. The select hints
    // are asked first, so they win over EXEC_SQL when both are present.
    if (comment && (SQLHasHint(QStringLiteral("SELECT"), sql) || SQLHasHint(QStringLiteral("REQUEST"), sql)))
        return true;
    if (comment && SQLHasHint(QStringLiteral("EXEC_SQL"), sql))
        return false;
    QString text = sql;
    // Without comments stripping only drops blank lines, which moves no word before another.
    if (stripComments && (comment || sql.contains(QStringView(u"--"))))
        SQLStripCommentsEx(text, true, false, false);
    // The word search lower-cases character by character: without the letters anywhere there is no word.
    if (!containsAsciiCaseless(text, QLatin1StringView("select")))
        return false;
    // Positions count from 1, and 0 or less means not found.
    const int select = strPosWordEx(QStringLiteral("select"), text);
    if (select <= 0)
        return false;
    // These words rule a select out only when they come before it: "create view v as select 1"
    // gives false, "select a from t for update" passes this test.
    for (const char *word : { "create", "replace", "insert", "update", "delete", "alter" }) {
        const int at = strPosWordEx(QLatin1String(word), text);
        if (at > 0 && at < select)
            return false;
    }
    // These rule it out wherever they stand, so "select a into b from t" is no select here.
    for (const char *word : { "into", "drop", "exec" })
        if (strPosWordEx(QLatin1String(word), text) > 0)
            return false;
    return true;
}

QString SQLTextCopy(const QString &sql, int flag)
{
    Q_UNUSED(flag)
    return sql;
}

// --- Registry ----------------------------------------------------------------------------------------------------

QString RegReadFullPath(const QString &path)
{
    QString root;
    QString subKey;
    RegSplitPath(path, root, subKey);
    return RegReadString(root, subKey);
}

HKEY RegRootKey(const QString &name)
{
    // The loop steps through the predefined root keys as consecutive values. An unknown or
    // misspelled name is not reported but falls back to HKEY_CURRENT_USER.
    const QString upper = strUpperSys(name);
    for (HKEY root = HKEY_CLASSES_ROOT; root <= HKEY_DYN_DATA; ++root)
        if (upper == winRegHiveName(root))
            return root;
    return HKEY_CURRENT_USER;
}

void RegSplitPath(const QString &path, QString &root, QString &subKey)
{
    // The subkey keeps its leading backslash, which RegReadString takes off. A path without a
    // backslash is all root and leaves the subkey empty, which later reads as an empty value.
    const qsizetype at = path.indexOf(u'\\');
    root = (at < 0 ? path : path.left(at)).trimmed();
    subKey = at < 0 ? QString() : path.mid(at);
}

QString RegReadString(const QString &root, const QString &subKey)
{
    if (IsEmptyText(root) || IsEmptyText(subKey))
        return QString();
    const QString rest = subKey.startsWith(u'\\') ? subKey.mid(1) : subKey;
    // The last component names the value, the rest the key: "\Software\App\Path" reads the value
    // Path of the key Software\App. With a single component there is no key to look in, and the
    // result is empty.
    const qsizetype last = rest.lastIndexOf(u'\\');
    if (last < 0)
        return QString();
    const WinRegValueLocation location = winRegValueLocation(RegRootKey(root), rest.left(last), rest.mid(last + 1));
    if (!location.isValid())
        return QString();
    try {
        const TMemIniFile hive(location.fileName);
        if (!hive.ValueExists(location.section, location.ident))
            return QString();
        // Keeps just the text before the first NUL character.
        return hive.ReadString(location.section, location.ident, QString()).section(QChar(0), 0, 0);
    } catch (...) {
        // A failure while reading gives the same empty text as a missing value; callers get no
        // exception from the lookup in the file.
        return QString();
    }
}

// --- Lists -------------------------------------------------------------------------------------------------------

void strSplitTrimmed(QStringList &list, const QString &text, const QString &sep, bool outsideQuotes)
{
    list.clear();
    const bool blankSep = IsEmptyText(sep);
    // The separator is appended so that the last piece ends like the others: "a;b" becomes "a;b;"
    // and gives a and b. It also means that an empty text split at ";" gives one empty piece, and
    // "a;" gives a and an empty one.
    QString rest = (blankSep ? strTrimLeft(text) : text) + sep;
    // This shows in the result: pieces carry single quotes where the text had double ones.
    rest.replace(u'"', u'\'');
    while (!rest.isEmpty()) {
        // at counts from 1. An empty separator gives 0, so the whole text becomes a single piece.
        const int at = sep.isEmpty() ? 0 : outsideQuotes ? strPosOutsideQuotes(rest, sep) : int(rest.indexOf(sep)) + 1;
        if (at <= 0) {
            list.append(rest.trimmed());
            break;
        }
        list.append(rest.left(at - 1).trimmed());
        rest = rest.mid(at - 1 + sep.size());
        // With a blank separator, a run of blanks counts as one: "a  b" gives two pieces, not
        // three.
        if (blankSep)
            rest = strTrimLeft(rest);
    }
}

QString StringsToSemiText(const QStringList &strings)
{
    return StringsJoin(strings, QStringLiteral(";"));
}

// Puts a backslash before each character, not just special ones: "ab" becomes "\a\b". strUnescape
// reverses this, backslashes included.
QString strEscapeAll(const QString &text, bool flag)
{
    if (!flag)
        return text;
    QString out;
    out.reserve(text.size() * 2);
    for (const QChar ch : text)
        out += QStringLiteral("\\") + ch;
    return out;
}

QString strUnescape(const QString &text, bool flag)
{
    if (!flag)
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The character behind a backslash is taken literally, so "\n" gives the letter n and not
        // a line break. A lone backslash at the end is kept.
        if (text.at(i) == u'\\' && i + 1 < text.size())
            ++i;
        out += text.at(i);
    }
    return out;
}

// --- Windows, forms and users ------------------------------------------------------------------------------------

QString BrowseForComputer(QWidget *owner, const QString &title)
{
    bool ok = false;
    const QString name = QInputDialog::getText(owner, title, QString(), QLineEdit::Normal, QString(), &ok);
    // Cancelling and entering blanks both give an empty text.
    return ok ? name.trimmed() : QString();
}

bool ActivateAppWindow(const QString &classOrTitle, bool foreground)
{
    try {
        if (!HasWindows())
            return false;
        // Covers the top-level windows of this process, not those of other programs.
        const QWidgetList windows = QApplication::topLevelWidgets();
        QWidget *found = nullptr;
        for (QWidget *window : windows)
            if (QString::fromLatin1(window->metaObject()->className()).compare(classOrTitle, Qt::CaseInsensitive)
                == 0) {
                found = window;
                break;
            }
        // Titles are tried only when no class name fitted in any window. Just the first 79
        // characters of a title count, so a longer search text cannot match here.
        for (qsizetype i = 0; !found && i < windows.size(); ++i)
            if (windows.at(i)->windowTitle().left(79).startsWith(classOrTitle, Qt::CaseInsensitive))
                found = windows.at(i);
        if (!found)
            return false;
        if (!foreground)
            found->showNormal();
        found->raise();
        found->activateWindow();
        return true;
    } catch (...) {
        return false;
    }
}

void ControlScreenPos(const QWidget *control, int &x, int &y)
{
    const QPoint origin = control->mapToGlobal(QPoint(0, 0));
    x = origin.x();
    y = origin.y();
}

void CenterForm(QWidget *form)
{
    int left = 0;
    int top = 0;
    FormCenterPos(form, left, top);
    form->move(left, top);
}

// The position fits what move expects: relative to the parent for an embedded widget, in screen
// coordinates for a window. A form 400 wide on a screen of 1920 starting at 0 gets left 760. A
// form as large as the area or larger starts at its left or top edge, and without a screen the
// result is 0, 0.
void FormCenterPos(const QWidget *form, int &left, int &top)
{
    const bool inParent = !form->isWindow() && form->parentWidget();
    const QRect area = inParent ? QRect(QPoint(0, 0), form->parentWidget()->size()) : primaryScreenRect();
    left = area.left() + (form->width() < area.width() ? (area.width() - form->width()) / 2 : 0);
    top = area.top() + (form->height() < area.height() ? (area.height() - form->height()) / 2 : 0);
}

void FitFormToDesktop(QWidget *form, int margin)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The virtual geometry spans all screens of the desktop, whereas CenterForm places a window on
    // the primary one.
    const QRect desktop = screen->virtualGeometry();
    // With a margin of 20 on a desktop 1920 wide, a form of 1910 and one of 30 both become 1900
    // wide. The size is settled before the position, because the test below and the centring use
    // the new size.
    if (form->width() > desktop.width() - margin || form->width() < 2 * margin)
        form->resize(desktop.width() - margin, form->height());
    if (form->height() > desktop.height() - margin || form->height() < margin)
        form->resize(form->width(), desktop.height() - margin);
    if (form->x() + form->width() > desktop.x() + desktop.width()
        || form->y() + form->height() > desktop.y() + desktop.height())
        CenterForm(form);
}

int TextWidthOf(const QFont &font, const QString &text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

// Accepts "on" in any case; other words, "1" and an empty text count as off.
bool OnOffToBool(const QString &text)
{
    return strLowerSys(text) == QLatin1String("on");
}

QString BoolToOnOff(bool flag)
{
    return flag ? QStringLiteral("on") : QStringLiteral("off");
}

QString GetComputerNameStr()
{
    return computerName();
}

QString GetWinUserName()
{
    return userName();
}

QString GetUserAndComputer()
{
    return GetWinUserName() + QStringLiteral(" (") + GetComputerNameStr() + u')';
}
