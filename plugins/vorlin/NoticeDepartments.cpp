#include "plugins/vorlin/NoticeDepartments.h"

#include "lib/foundation/ovkContext.h"
#include "lib/source/ValueLookup.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/SqlQuote.h"
#include "plugins/vorlin/NoticeStatements.h"

namespace {

// A setting that must be a record number; anything else counts as none.
int sidOf(const QString &Text)
{
    bool ok = false;
    const int sid = Text.trimmed().toInt(&ok);
    return ok ? sid : -1;
}

void fillFromSettings(TovkDatasource *Department)
{
    TovkCustomConnection *connection = Department->getConnection();
    const QString kurzb = lookup_cached(connection, QStringLiteral("vis_a0101"), QStringLiteral("6"),
        Department->asString(QStringLiteral("a0101_06_sid")), QStringLiteral("sid"), QStringLiteral("kurzb"));
    Department->asInteger(QStringLiteral("A0115_SID"),
        sidOf(GlobalContext->Setting(
            QStringLiteral("Fristen"), kurzb, QStringLiteral("RisikoArt"), QStringLiteral("-1"))));

    int duty = -1;
    const QString code = GlobalContext->Setting(QStringLiteral("Fristen"), kurzb, QStringLiteral("Pflicht"), QString());
    if (!code.trimmed().isEmpty())
        duty = sidOf(lookup_cached(connection, QStringLiteral("vis_a0101"), QStringLiteral("1"), code,
            QStringLiteral("code"), QStringLiteral("sid")));
    Department->asInteger(QStringLiteral("A0101_01_SID"), duty);

    if (GlobalContext->SettingBool(QStringLiteral("Termine"), kurzb, QStringLiteral("Erstkontrolltermin_JN"), false))
        Department->asInteger(QStringLiteral("ERSTKONTROLLE_TAGE"),
            GlobalContext->SettingInt(QStringLiteral("Termine"), kurzb, QStringLiteral("Erstkontrolltermin_Tage"), 0));
    else
        Department->ClearField(QStringLiteral("ERSTKONTROLLE_TAGE"));
    Department->post();
}

} // namespace

bool assignNoticeDepartments(TovkDatasource *Departments, const QString &BtsId, int A0150Sid)
{
    const QString CR = QStringLiteral("\r");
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
