#include "plugins/vorlin/CatalogueMatchDialog.h"

#include "lib/selection/MatchControl.h"
#include "lib/selection/MatchFailure.h"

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
    // As a match edit does before its selection: the definition first, then what the caller sets for this one.
    control.CheckMatchDef();
    control.RefKeyField = Request.KeyField;
    control.SearchField = Request.SearchField;
    control.ResultFields = Request.ResultFields;
    control.Filter = Request.Filter;
    control.SetFilterFB = Request.DepartmentFilter;
    CatalogueMatchResult result;
    result.Code = control.Match(nullptr, nullptr, QString(), true);
    if (result.Code != 0) {
        // The definition's caption once it was found; without one, its code as the error before named it.
        showMatchSetupFailure(control.Title.isEmpty() ? Request.Code : control.Title, result.Code);
        return result;
    }
    const QStringList fields = Request.ResultFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList values = control.ResultValuesEx().split(ResultSeparator);
    for (int i = 0; i < fields.size(); ++i)
        result.Values.insert(fields.at(i).trimmed().toUpper(), values.value(i));
    return result;
}
