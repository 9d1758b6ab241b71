/*
 * Builds SQL text for dates and comparisons. Column names pass through sqlIdentifier before they
 * enter the text, and a field's value is handed back for binding instead of being written in. The
 * range builder forms its upper and lower bound separately and then joins whichever exist.
 */
#include "lib/data/SqlConditions.h"

#include "lib/foundation/qzvDates.h"
#include "platform/core/SqlQuote.h"
#include "platform/dataset/Field.h"

#include <QRegularExpression>

namespace {

bool hasTimePart(TDateTime Value)
{
    // Exactly midnight cannot be told from a date without a time and counts as one.
    return DateTimeParts::splitDateTime(Value).msOfDay != 0;
}

QString quotedIf(bool Quote, const QString &Text)
{
    return Quote ? u'\'' + Text + u'\'' : Text;
}

QString dateTimeLiteral(bool SQLServer, TDateTime Value)
{
    // Minutes are "nn" in this picture but "mi" in the to_date mask below; both must describe the
    // same text.
    const QString text = u'\'' + DateToStrFmt(QStringLiteral("dd.mm.yyyy hh:nn:ss"), Value) + u'\'';
    return SQLServer ? QStringLiteral("convert( datetime, ") + text + QStringLiteral(", 104)")
                     : QStringLiteral("to_date( ") + text + QStringLiteral(", 'dd.mm.yyyy hh24:mi:ss')");
}

} // namespace

QString DateStr(TovkCustomConnection *Connection, bool Quote, TDateTime Date)
{
    Q_UNUSED(Connection);
    return quotedIf(Quote, DateToStrFmt(QStringLiteral("dd.mm.yyyy"), Date));
}

QString DateTimeStrSql(TovkCustomConnection *Connection, bool Quote, TDateTime DateTime)
{
    Q_UNUSED(Connection);
    const QString picture
        = hasTimePart(DateTime) ? QStringLiteral("dd.mm.yyyy hh:nn:ss") : QStringLiteral("dd.mm.yyyy");
    return quotedIf(Quote, DateToStrFmt(picture, DateTime));
}

QString DateRangeCondition(
    TovkCustomConnection *Connection, const QString &Field, bool SQLServer, TDateTime From, TDateTime To)
{
    const QString field = sqlIdentifier(Field.trimmed());
    QString upper;
    // A To without a time compares below the next day: 31.12.2024 gives < '01.01.2025', which
    // still takes in a row of the 31st at 23:59.
    if (To != 0)
        upper = hasTimePart(To) ? field + QStringLiteral(" <= ") + dateTimeLiteral(SQLServer, To)
                                : field + QStringLiteral(" < ") + DateStr(Connection, true, To + 1);
    QString lower;
    if (From != 0)
        lower = field + QStringLiteral(" >= ")
            + (hasTimePart(From) ? dateTimeLiteral(SQLServer, From) : DateStr(Connection, true, From));
    if (!upper.isEmpty() && !lower.isEmpty())
        return QStringLiteral(" (") + lower + QStringLiteral(") and (") + upper + QStringLiteral(") ");
    return lower.isEmpty() ? upper : lower;
}

QString FieldValueCondition(const TField *Field, QString &Value)
{
    Value.clear();
    if (!Field)
        return QString();
    const QString name = sqlIdentifier(Field->FieldName());
    static const QRegularExpression notInPlaceholder(QStringLiteral("[^A-Za-z0-9_]"));
    Value = Field->AsString();
    // Just the copy behind the colon is altered, so the caller has to bind Value under that
    // altered name and not under the field's own.
    return name + QStringLiteral(" = :") + QString(name).replace(notInPlaceholder, QStringLiteral("_"));
}
