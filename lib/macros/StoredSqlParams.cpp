/*
 * Reads macro names and their SQL texts from a table and puts them into a statement that still
 * holds macros. The reading statement carries the row limits of the table's filters, so the user's
 * rights decide which parameters take effect. Without a default connection, or when the request
 * fails, the text stays as it is.
 */
#include "lib/macros/StoredSqlParams.h"

#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/macros/MacroSplice.h"
#include "lib/source/AccessConditions.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

QString storedSqlParamsStatement()
{
    const QString sql = QStringLiteral("select param, wert from vis_s0010 where abschnitt = 'SQLPARAMS'");
    // The pieces begin with "and", so they rely on the base statement ending inside its where
    // clause.
    QString conditions = QStringLiteral(" and (DELETED > -1) ") + CRLF + QStringLiteral(" and (vis_s0010.ID <> '-1' )");
    // Without function rights no row: nothing rather than everything.
    const QString functionAreas = getFBDataFilter(QStringLiteral("vis_s0010"));
    conditions += CRLF + QStringLiteral(" and ") + (functionAreas.isEmpty() ? QStringLiteral("(1=2)") : functionAreas);
    // The filter is derived from the bare statement, before the other conditions are joined to it.
    conditions += CRLF + QStringLiteral(" and ") + getZBFilter(sql);
    return sql + conditions;
}

void applyStoredSqlParams(QString &Text)
{
    TovkCustomConnection *connection = GetDefaultConnection();
    if (!connection)
        return;
    try {
        TovkDatasource source;
        source.setConnection(connection, QStringLiteral("p0"));
        source.SetDataMode(dm_Default);
        if (data_request(connection, &source, storedSqlParamsStatement(), QString(), QString(), true) != 0)
            return;
        TDataSet *data = source.DataSet();
        // Rows act one after another on the same text, so a macro brought in by one row's value
        // can be replaced by a later row, but not by an earlier one.
        for (data->First(); !data->Eof(); data->Next()) {
            const QString param = data->FindField(QStringLiteral("PARAM"))->AsString().trimmed();
            if (!param.isEmpty())
                Text = replaceMacroBothForms(
                    Text, param, data->FindField(QStringLiteral("WERT"))->AsString(), MacroValueKind::Sql);
        }
    } catch (const Exception &e) {
        ShowException(e, nullptr, QStringLiteral("strReplaceGloVar()"));
    }
}
