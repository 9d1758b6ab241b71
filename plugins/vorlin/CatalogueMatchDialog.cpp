#include "plugins/vorlin/CatalogueMatchDialog.h"

#include "lib/selection/MatchControl.h"

#include <QStringList>

namespace {

// The result values arrive joined by character 2, so that a ";" in a name does not shift the fields.
const QChar ResultSeparator(2);

} // namespace

CatalogueMatchResult matchCatalogueInDialog(TovkCustomConnection *Connection, const CatalogueMatchRequest &Request)
{
    TMatchControl control;
    control.setConnection(Connection);
    control.setAAMatchDefDDCode(Request.Code);
    // The definition names the table; a match edit loads it on its own, a bare control must be told.
    control.CheckMatchDef();
    control.RefKeyField = Request.KeyField;
    control.SearchField = Request.SearchField;
    control.ResultFields = Request.ResultFields;
    control.Filter = Request.Filter;
    control.SetFilterFB = Request.DepartmentFilter;
    CatalogueMatchResult result;
    result.Code = control.Match(nullptr, nullptr, QString(), true);
    if (result.Code != 0)
        return result;
    const QStringList fields = Request.ResultFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList values = control.ResultValuesEx().split(ResultSeparator);
    for (int i = 0; i < fields.size(); ++i)
        result.Values.insert(fields.at(i).trimmed().toUpper(), values.value(i));
    return result;
}
