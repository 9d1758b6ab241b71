#include "lib/data/ovkUpdateStamp.h"

#include "lib/data/ObjectNames.h"
#include "platform/core/LineBreak.h"

#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/Exception.h"

#include <QDateTime>

namespace {

void editRow(TDataSet *DataSet)
{
    if (DataSet->State() == TDataSetState::dsBrowse)
        DataSet->Edit();
}

void setIfPresent(TDataSet *DataSet, const QString &FieldName, const QVariant &Value)
{
    if (TField *field = DataSet->FindField(FieldName))
        field->setValue(Value);
}

} // namespace

void stampRecord(TDataSet *Delta, bool Insert, const QString &UpdUser, bool User, bool Date)
{
    if (Delta->State() == TDataSetState::dsBrowse && Delta->IsEmpty())
        return;
    if (User && !IsEmptyText(UpdUser)) {
        editRow(Delta);
        if (Insert)
            setIfPresent(Delta, QStringLiteral("ins_user"), UpdUser);
        setIfPresent(Delta, QStringLiteral("upd_user"), UpdUser);
    }
    if (Date) {
        editRow(Delta);
        const QDateTime now = QDateTime::currentDateTime();
        if (Insert)
            setIfPresent(Delta, QStringLiteral("ins_date"), now);
        setIfPresent(Delta, QStringLiteral("upd_date"), now);
    }
}

void setProviderFlags(TDataSet *Delta, const QString &Columns)
{
    const QString list
        = QLatin1Char(';') + strUpperSys(strTrimRightStr(Columns, QStringLiteral(";"))) + QLatin1Char(';');
    QString search;
    try {
        for (int i = 0; i < Delta->FieldCount(); ++i) {
            TField *field = Delta->Fields(i);
            search = QLatin1Char(';') + strUpperSys(field->FieldName()) + QLatin1Char(';');
            if (list.contains(search))
                field->setProviderFlags(TProviderFlag::pfInUpdate);
            else
                field->setReadOnly(true);
        }
    } catch (const Exception &E) {
        ShowError(QStringLiteral("doBeforeUpdateRecord: Fehler beim Überprüfen der JOIN-Felder, ") + CRLF + E.message()
            + CRLF + search);
    }
}

void setKeyFlags(TDataSet *Delta)
{
    TField *key = Delta->FindField(QStringLiteral("id"));
    if (!key)
        key = Delta->FindField(QStringLiteral("sid"));
    if (key && !key->ProviderFlags().testFlag(TProviderFlag::pfInKey))
        key->setProviderFlags(TProviderFlags(TProviderFlag::pfInUpdate) | TProviderFlag::pfInKey);
}
