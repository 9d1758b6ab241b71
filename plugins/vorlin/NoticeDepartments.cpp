/*
 * Has the database package create a notice's department rows, then opens those rows and fills each
 * from the cached settings of its department. A failed package call ends the work before the rows
 * are opened; after a full pass the caller's data source is closed again.
 */
#include "plugins/vorlin/NoticeDepartments.h"

#include "lib/source/ValueLookup.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/SqlQuote.h"
#include "plugins/vorlin/DepartmentSettings.h"
#include "plugins/vorlin/NoticeStatements.h"

namespace {

// The row's a0101_06_sid leads to kurzb, the key of the settings. dutySid turns a code into a sid
// through the same view, with "1" where the first lookup passes "6".
void fillFromSettings(TovkDatasource *Department)
{
    TovkCustomConnection *connection = Department->getConnection();
    const QString kurzb = lookup_cached(connection, QStringLiteral("vis_a0101"), QStringLiteral("6"),
        Department->asString(QStringLiteral("a0101_06_sid")), QStringLiteral("sid"), QStringLiteral("kurzb"));
    const auto dutySid = [connection](const QString &Code) {
        return lookup_cached(connection, QStringLiteral("vis_a0101"), QStringLiteral("1"), Code, QStringLiteral("code"),
            QStringLiteral("sid"));
    };
    // A first inspection switched on without its days is planned for the day of the import.
    writeDepartmentSettings(Department, departmentSettings(kurzb, dutySid, 0));
}

} // namespace

bool assignNoticeDepartments(TovkDatasource *Departments, const QString &BtsId, int A0150Sid)
{
    const QString CR = QStringLiteral("\r");
    // False leaves the commit to the caller, so the new rows stay in the notice's transaction.
    if (!runNoticeStatement(Departments->getConnection(),
            QStringLiteral("BEGIN") + CR + QStringLiteral(" vorlin.insert_ein_d_fachbereich(") + sqlQuoted(BtsId)
                + QStringLiteral(",") + QString::number(A0150Sid) + QStringLiteral(");") + CR + QStringLiteral("END;"),
            false))
        return false;
    Departments->close();
    Departments->setSQL(QStringLiteral("SELECT * FROM ein_d_fachbereiche WHERE d_bts_id = : ID"));
    Departments->setParam(0, BtsId);
    Departments->open();
    for (; !Departments->eof(); Departments->next())
        fillFromSettings(Departments);
    Departments->close();
    return true;
}
