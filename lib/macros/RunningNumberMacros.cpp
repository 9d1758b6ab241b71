/*
 * Replaces running-number macros in a text with numbers from an exchangeable source function. Both
 * entry points end in the same loop, which draws one number per macro from left to right and stops
 * at the first failure. Result is filled only at the end, so a caller sees either the finished
 * text or an empty one.
 */
#include "lib/macros/RunningNumberMacros.h"

#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/macros/GloConstants.h"

#include <QRegularExpression>

#include <utility>

namespace {

RunningNumberSource &installedSource()
{
    // Being created on first use, the source can be installed during static initialisation of
    // another unit, whatever the order.
    static RunningNumberSource source;
    return source;
}

int drawNumber(const RunningNumberKey &Key)
{
    const RunningNumberSource &source = installedSource();
    // With no source installed the 0 counts as a failed draw and ends in the error message.
    return source ? source(Key) : 0;
}

} // namespace

RunningNumberSource installRunningNumberSource(RunningNumberSource Source)
{
    // The former source is handed back so that a caller can restore it later.
    return std::exchange(installedSource(), std::move(Source));
}

QString strReplaceNumber(const QString &Text, const QString &Table, QString &Result, int &LastNumber, bool TestMode,
    bool Nines, QChar PadChar, const QString &SKZ, const QString &Code, const QString &Mandant, const QString &User,
    const QString &Filter)
{
    // Fields not set here keep their defaults, so the number is really drawn (Peek is false) with
    // an increment of 1.
    RunningNumberKey key;
    key.Table = Table;
    key.SKZ = SKZ;
    key.Code = Code;
    key.Mandant = Mandant;
    key.User = User;
    key.Filter = Filter;
    return strReplaceNumber(Text, key, Result, LastNumber, TestMode, Nines, PadChar);
}

QString strReplaceNumber(const QString &Text, const RunningNumberKey &Key, QString &Result, int &LastNumber,
    bool TestMode, bool Nines, QChar PadChar)
{
    QString text = strReplaceUserCode(Text, QString(), true);
    if (!TestMode)
        text = strUnescape(text, true);
    static const QRegularExpression numberMacro(QStringLiteral("::Z+::"));
    RunningNumberKey key = Key;
    // A user's key takes precedence over the filter; the change is made on a copy, leaving the
    // caller's Key as it was.
    if (!IsEmptyID(key.User))
        key.Filter.clear();
    Result.clear();
    bool found = false;
    // The search resumes where the last number was put in, since the replacement is shorter than
    // the macro and later positions have moved.
    for (QRegularExpressionMatch match = numberMacro.match(text); match.hasMatch();
         match = numberMacro.match(text, match.capturedStart())) {
        found = true;
        const QString macro = match.captured();
        // The four colons do not count: "::ZZZ::" has 7 characters and gives width 3.
        const int width = int(macro.size()) - 4;
        QString number;
        if (TestMode) {
            number = QString(width, Nines ? u'9' : u'0');
        } else {
            const int drawn = drawNumber(key);
            if (drawn < 1) {
                ShowError(QStringLiteral("Es konnte keine laufende Nummer generiert werden: ") + macro
                    + QStringLiteral(", ") + key.Table + QStringLiteral(", ") + key.Filter);
                // Result is still empty here, but numbers drawn for earlier macros are not given
                // back and LastNumber keeps the latest of them.
                return QString();
            }
            LastNumber = drawn;
            number = strPadLeft(QString::number(drawn), width, PadChar);
        }
        text.replace(match.capturedStart(), macro.size(), number);
    }
    if (found)
        Result = text;
    return Result;
}
