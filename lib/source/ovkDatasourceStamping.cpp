// The data source's standard columns: stamping new rows, duplicating, soft deletion, hiding system columns, the
// validity period, the row checksum, ownership, the access level of a row and its information text.
#include "lib/source/ovkDatasource.h"

#include "lib/data/DataSetGuards.h"
#include "lib/data/GloParams.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/foundation/qzvCipher.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/AccessLevels.h"
#include "lib/source/RunningNumbers.h"
#include "lib/source/ValueLookup.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SystemCase.h"

#include <QScopeGuard>

namespace {

// Fills and evaluates the standard columns of the current row. appendOvk and duplicateOvk both end
// in appendOvkFields, which stamps the new row and leaves posting to the caller. Rows are retired
// through SetDelInactive, which flags them in DELETED or removes them. Writing and checking the
// checksum share getChecksum, so both work on the same text. Access levels come from alFbZb, on
// which alRecord, alCanShow and alCanEdit build.
const QString SystemColumns
    = QStringLiteral(";ID;SID;INS_USER;INS_DATE;UPD_USER;UPD_DATE;DEL_USER;DEL_DATE;DELETED;TV_OWN;TV_LVL;TV_POS;"
                     "TV_IMG;TV_HC;TV_CODE;");
// Stands for the checksum column's own value in the row checksum.
const QString ChecksumPlaceholder = QStringLiteral("<checksum>");

} // namespace

// The row is not posted here: insertLfdnr and appendovkTree, for example, set further columns
// after this call.
bool TovkDatasource::appendOvk(bool bInsert)
{
    append(bInsert);
    return appendOvkFields();
}

bool TovkDatasource::appendOvkFields()
{
    const TovkStandardFieldParams &params = FStandardFieldParams;
    if (params.Enabled()) {
        if (params.HasFieldID() && FindField(QStringLiteral("ID")))
            asString(QStringLiteral("ID"), NewGuidStr());
        if (params.HasFieldSID() && FindField(QStringLiteral("SID"))) {
            auto *cds = qobject_cast<TClientDataSet *>(DataSet());
            if (!cds)
                throw Exception(
                    QStringLiteral(
                        "TovkDatasource.appendOvkFields: nextS99 (SID) ist nur fuer ClientDataset implementiert ")
                    + ComponentPathText(this));
            // The helper dataset is created for the first SID and kept for later ones. It takes
            // over the remote server that the source's own dataset has at that moment.
            if (!TempSIDcds) {
                TempSIDcds = new TovkClientDataSet(this);
                TempSIDcds->setRemoteServer(cds->RemoteServer());
                TempSIDcds->setProviderName(QStringLiteral("p0"));
            }
            if (!TableName().trimmed().isEmpty())
                asInteger(QStringLiteral("SID"), nextS99_simple(TempSIDcds, TableName(), QStringLiteral("sid")));
        }
        if (FindField(QStringLiteral("MANDANT")))
            asString(QStringLiteral("MANDANT"), gloText(QStringLiteral("GloMandantSID")));
        for (const char *area : { "FB", "FB0", "ZB" })
            if (FindField(QLatin1String(area)))
                asString(QLatin1String(area), QStringLiteral("%"));
        // insertLfdnr and appendLfdnr write their number after appendOvk has returned. Stamping
        // after them would set LFDNR back to 0.
        for (const auto &[column, value] : { std::pair { "VIP", 1 }, { "LFDNR", 0 }, { "ZUGRIFF", 0 } })
            if (FindField(QLatin1String(column)))
                asInteger(QLatin1String(column), value);
        if (FindField(QStringLiteral("INS_USER")))
            asString(QStringLiteral("INS_USER"), gloText(QStringLiteral("GloUserSID")));
        if (FindField(QStringLiteral("INS_DATE")))
            asDateTime(QStringLiteral("INS_DATE"), nowDateTime());
        if (params.HasFieldDeleted() && FindField(QStringLiteral("DELETED")))
            asInteger(QStringLiteral("DELETED"), 0);
    }
    const TovkMainTableParams &main = fovkMainTableParams;
    TovkDatasource *mainDs = main.MainDataSource();
    // The link to the main row does not depend on the standard columns being enabled. It takes the
    // ID from the main source's current row, so that source must stand on the parent.
    if (main.Enabled() && mainDs && mainDs->FindField(QStringLiteral("ID")) && DataSet()
        && !main.MainIDFieldName().trimmed().isEmpty() && FindField(main.MainIDFieldName()))
        asString(main.MainIDFieldName(), mainDs->asString(QStringLiteral("ID")));
    return true;
}

bool TovkDatasource::duplicateOvk()
{
    if (!IsActive())
        return false;
    // The copy comes first so that the stamps can overwrite what it brought along, such as the
    // insert user and date of the old row.
    CopyRecordFields(DataSet(), DataSet(), true, QStringLiteral("ID"), false);
    // appendOvkFields sets a new ID only if the parameters allow it; the duplicate needs one of
    // its own in either case.
    if (FindField(QStringLiteral("ID")))
        asString(QStringLiteral("id"), NewGuidStr());
    return appendOvkFields();
}

bool TovkDatasource::SetDeleted()
{
    return SetDelInactive(true);
}

bool TovkDatasource::SetInactive()
{
    return SetDelInactive(false);
}

// Returns true when the row was flagged or was a local insert that could be dropped, and false
// without a row or after a hard deletion for lack of a DELETED column. A false result therefore
// does not mean that the row still exists.
bool TovkDatasource::SetDelInactive(bool bDeleted)
{
    if (!hasRecord())
        return false;
    // An inserted row has not been applied to the server yet, so dropping it locally leaves
    // nothing there to flag.
    if (DataSet()->UpdateStatus() == TUpdateStatus::usInserted) {
        Delete(false);
        return true;
    }
    if (FindField(QStringLiteral("DELETED"))) {
        edit();
        // -2 stands for deleted and -1 for inactive; a new row is stamped with 0.
        asInteger(QStringLiteral("DELETED"), bDeleted ? -2 : -1);
        if (FindField(QStringLiteral("DEL_USER")))
            asString(QStringLiteral("DEL_USER"), gloText(QStringLiteral("GloUserSID")));
        if (FindField(QStringLiteral("DEL_DATE")))
            asDateTime(QStringLiteral("DEL_DATE"), nowDateTime());
        post();
        return true;
    }
    // The setting controls the warning alone; the row is deleted with or without it.
    if (FStandardFieldParams.CheckSystemFields())
        IntWarning(QStringLiteral("CheckSystemFields in TovkDatasource.SetDelInactive : Feld 'DELETED' nicht gefunden, "
                                  "Datensatz wird hart geloescht"),
            this);
    Delete(false);
    return false;
}

bool TovkDatasource::SetDeletedAll(bool bNext)
{
    return SetDelInactiveAll(true, bNext);
}

bool TovkDatasource::SetInactiveAll(bool bNext)
{
    return SetDelInactiveAll(false, bNext);
}

bool TovkDatasource::SetDelInactiveAll(bool bDeleted, bool bNext)
{
    // Each row once by bookmark, whatever bNext says: a flagged row moves in an order by DELETED or leaves a view
    // that hides such rows, and stepping on from it would pass over the next one.
    Q_UNUSED(bNext)
    disableControls();
    // The guard switches the controls back on even if flagging a row throws.
    auto enable = qScopeGuard([this] { enableControls(); });
    visitEveryRowOnce(DataSet(), [&] { SetDelInactive(bDeleted); });
    return false;
}

bool TovkDatasource::setSystemfieldsNotVisible()
{
    if (!DataSet())
        return false;
    bool hidden = false;
    for (int i = 0; i < DataSet()->FieldCount(); ++i) {
        TField *field = DataSet()->Fields(i);
        // The semicolons on both sides limit the match to whole names: SID is found, while a
        // column named USER is not, although INS_USER contains it.
        if (SystemColumns.contains(u';' + strUpperSys(field->FieldName()) + u';', Qt::CaseInsensitive)) {
            field->setVisible(false);
            hidden = true;
        }
    }
    return hidden;
}

// The period of an active row runs from the given date, or from today if that is 0, to 01.01.9999.
// Deactivating leaves GUELTIG_VON as it is and moves the end.
void TovkDatasource::setGueltig(bool bAktiv, TDateTime dGueltig_von)
{
    if (bAktiv) {
        asInteger(QStringLiteral("AKTIV"), 1);
        asDateTime(QStringLiteral("GUELTIG_VON"), dGueltig_von == 0 ? todayDateTime() : dGueltig_von);
        asDate(QStringLiteral("GUELTIG_BIS"), StrToDateDE(QStringLiteral("01.01.9999")));
        return;
    }
    asInteger(QStringLiteral("AKTIV"), 0);
    // A TDateTime counts in days, so minus 1 gives yesterday and the row is already invalid today.
    asDateTime(QStringLiteral("GUELTIG_BIS"), todayDateTime() - 1);
}

// Joins the column texts from last to first and hashes them with MD5. Columns A = 1, B = 2 and
// then checksum give the placeholder followed by 21. The result depends on the column order, the
// text form of the values and the placeholder, so changing one of these makes stored checksums
// fail in checkChecksum.
QString TovkDatasource::getChecksum() const
{
    QString joined;
    for (int i = DataSet()->FieldCount() - 1; i >= 0; --i) {
        const TField *field = DataSet()->Fields(i);
        // The stored checksum must not enter its own calculation, otherwise writing it would
        // change the result.
        const bool own = field->FieldName().trimmed().compare(QLatin1String("checksum"), Qt::CaseInsensitive) == 0;
        joined += own ? ChecksumPlaceholder : asString(field->FieldName());
    }
    return joined.isEmpty() ? QString() : MD5String(joined);
}

// Belongs after the last change to the row: a column changed later no longer agrees with the
// stored value.
void TovkDatasource::setChecksum()
{
    const QString checksum = getChecksum();
    if (!checksum.isEmpty())
        asString(QStringLiteral("checksum"), checksum);
}

bool TovkDatasource::checkChecksum() const
{
    return getChecksum() == asString(QStringLiteral("checksum"));
}

bool TovkDatasource::ownRecord() const
{
    return FindField(QStringLiteral("ins_user"))
        && asString(QStringLiteral("ins_user")) == gloText(QStringLiteral("GloUserSID"));
}

bool TovkDatasource::ownMandant() const
{
    return FindField(QStringLiteral("mandant"))
        && asString(QStringLiteral("mandant")) == gloText(QStringLiteral("GloMandantSID"));
}

// Determines the level from ZB, FB or both and then resolves ownership; -1 is the starting value,
// before a check has supplied a level. The ZB part needs an ID in sD0101_ID, and the row's own zb
// column takes precedence over the lookup in vis_d0101.
int TovkDatasource::alFbZb(const QString &sD0101_ID, const QString &sDefaultFB, bool bCheckZB, bool bCheckFB)
{
    int level = -1;
    if (bCheckZB && !IsEmptyID(sD0101_ID)) {
        const QString zb = FindField(QStringLiteral("zb"))
            ? asString(QStringLiteral("zb"))
            : lookupText(QStringLiteral("vis_d0101"), QStringLiteral("id"), sD0101_ID, QStringLiteral("zb"));
        level = getZBAccessLevel(zb);
    }
    if (bCheckFB) {
        QString column = QStringLiteral("FB");
        if (FindField(QStringLiteral("FB0"))) {
            // For tables with FB0 the global FB_FIELD names the column to use; a blank setting
            // falls back to FB.
            column = gloText(QStringLiteral("FB_FIELD"));
            if (column.trimmed().isEmpty())
                column = QStringLiteral("FB");
        }
        // sDefaultFB steps in when the row lacks the column, not when the column is empty.
        const int fbLevel = getFBAccessLevel(FindField(column) ? asString(column) : sDefaultFB, sD0101_ID);
        if (isLowerLevel(fbLevel, level))
            level = fbLevel;
    }
    // Level 3 drops to 2 on a row inserted by another user. Without an ins_user column ownership
    // cannot be told, and 3 stays.
    if (level == 3 && FindField(QStringLiteral("ins_user")) && !ownRecord())
        return 2;
    // Level 4 comes out as 3 whoever inserted the row.
    if (level == 4)
        return 3;
    return level;
}

int TovkDatasource::alRecord()
{
    return alFbZb(QString(), QString(), true, true);
}

bool TovkDatasource::alCanShow()
{
    return alRecord() > 0;
}

bool TovkDatasource::alCanEdit()
{
    // A row of another user lowered from 3 to 2 can still be edited; level 1 allows showing only.
    return alRecord() > 1;
}

QString TovkDatasource::recordInfo()
{
    QString info;
    // An empty user column gives the caption without a name, since lookupText returns an empty
    // text for an empty key.
    const auto userLine = [&](const char *column, const char *caption) {
        if (FindField(QLatin1String(column)))
            info += QLatin1String(caption)
                + lookupText(QStringLiteral("VIS_S50"), QStringLiteral("sid"), asString(QLatin1String(column)),
                    QStringLiteral("bez"))
                + CRLF;
    };
    const auto dateLine = [&](const char *column, const char *caption) {
        if (FindField(QLatin1String(column)))
            info += QLatin1String(caption) + DateToStrDE(asDateTime(QLatin1String(column))) + CRLF + CRLF;
    };
    userLine("ins_user", "angelegt von : ");
    dateLine("ins_date", "angelegt am  : ");
    userLine("upd_user", "geändert von : ");
    dateLine("upd_date", "geändert am  : ");
    const QString zb = FindField(QStringLiteral("zb")) ? asString(QStringLiteral("zb")) : QString();
    const QString fb = FindField(QStringLiteral("fb")) ? asString(QStringLiteral("fb")) : QString();
    return info + QStringLiteral("ZB:") + CRLF + getZBAccessText(zb) + CRLF + QStringLiteral("FB:") + CRLF
        + getFBAccessText(fb);
}

QString TovkDatasource::lookupText(
    const QString &Table, const QString &KeyField, const QString &Key, const QString &ResultField)
{
    TovkCustomConnection *connection = getConnection();
    if (!connection || IsEmptyText(Key))
        return QString();
    // The key goes before its column here, the reverse of this method's own parameters. Both are
    // strings, so a swap would still compile.
    return lookup_value(connection, Table, QString(), Key, KeyField, ResultField);
}

// Adds the current row of ds as one more filter, without moving ds or looking for duplicates. To
// load several rows the caller walks ds itself.
void TovkDatasource::addALFilter(TovkDatasource *ds)
{
    TALFilter row;
    row.table_name = ds->asString(QStringLiteral("table_name"));
    row.field_name = ds->asString(QStringLiteral("field_name"));
    row.form_name = ds->asString(QStringLiteral("form_name"));
    row.ctrl_name = ds->asString(QStringLiteral("ctrl_name"));
    row.filter = ds->asString(QStringLiteral("filter"));
    row.al = ds->asInteger(QStringLiteral("al"));
    FALFilter << row;
}
