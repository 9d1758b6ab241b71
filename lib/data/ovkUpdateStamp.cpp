#include "lib/data/ovkUpdateStamp.h"

#include "lib/data/ObjectNames.h"
#include "platform/core/LineBreak.h"

#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "platform/core/Exception.h"
#include "platform/core/SharedText.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace {

// Fields missing from the delta (nullptr) are left out; the row goes into edit mode only when there is one.
void stamp(TDataSet *DataSet, std::initializer_list<TField *> Fields, const std::function<QVariant()> &Value)
{
    if (std::all_of(Fields.begin(), Fields.end(), [](const TField *field) { return !field; }))
        return;
    if (DataSet->State() == TDataSetState::dsBrowse)
        DataSet->Edit();
    const QVariant value = Value();
    for (TField *field : Fields) {
        if (field)
            field->setValue(value);
    }
}

QString searchText(const QString &FieldName)
{
    return QLatin1Char(';') + strUpperSys(FieldName) + QLatin1Char(';');
}

// The fields a ";"-list of columns names. An apply asks for every field of every row with the same list: the
// answers for the list asked about last are kept.
class NamedFields {
public:
    static NamedFields &of(const QString &Columns)
    {
        thread_local NamedFields named;
        if (named.m_list.isEmpty() || !(sharesText(Columns, named.m_columns) || Columns == named.m_columns)) {
            named.m_columns = Columns;
            named.m_list
                = QLatin1Char(';') + strUpperSys(strTrimRightStr(Columns, QStringLiteral(";"))) + QLatin1Char(';');
            named.m_answers.clear();
            named.m_byPosition.clear();
        }
        return named;
    }
    bool names(const QString &FieldName)
    {
        const auto found = m_answers.constFind(FieldName);
        if (found != m_answers.constEnd())
            return *found;
        return *m_answers.insert(FieldName, m_list.contains(searchText(FieldName)));
    }
    // The same for the field at a position: a delta has the same fields at the same positions row after row, and
    // comparing the name kept there is cheaper than hashing it. Another name at the position takes its place.
    bool namesAt(qsizetype Position, const QString &FieldName)
    {
        if (Position < m_byPosition.size()) {
            // Read without a write access, which would check the list's sharing each time.
            const Answer &kept = std::as_const(m_byPosition)[Position];
            if (!kept.name.isNull() && sharesText(kept.name, FieldName))
                return kept.names;
        } else {
            m_byPosition.resize(Position + 1);
        }
        Answer &answer = m_byPosition[Position];
        if (answer.name.isNull() || answer.name != FieldName)
            answer = { FieldName, names(FieldName) };
        return answer.names;
    }

private:
    struct Answer {
        QString name;
        bool names = false;
    };
    QString m_columns;
    QString m_list;
    QHash<QString, bool> m_answers;
    QList<Answer> m_byPosition;
};

} // namespace

void stampRecord(TDataSet *Delta, bool Insert, const QString &UpdUser, bool User, bool Date)
{
    if (Delta->State() == TDataSetState::dsBrowse && Delta->IsEmpty())
        return;
    if (User && !IsEmptyText(UpdUser)) {
        stamp(Delta,
            { Insert ? Delta->FindField(QStringLiteral("ins_user")) : nullptr,
                Delta->FindField(QStringLiteral("upd_user")) },
            [&] { return QVariant(UpdUser); });
    }
    if (Date) {
        stamp(Delta,
            { Insert ? Delta->FindField(QStringLiteral("ins_date")) : nullptr,
                Delta->FindField(QStringLiteral("upd_date")) },
            [] { return QVariant(QDateTime::currentDateTime()); });
    }
}

QStringList setProviderFlags(TDataSet *Delta, const QString &Columns)
{
    NamedFields &named = NamedFields::of(Columns);
    QStringList others;
    QString name;
    try {
        for (int i = 0; i < Delta->FieldCount(); ++i) {
            TField *field = Delta->Fields(i);
            name = field->FieldName();
            if (named.namesAt(i, name)) {
                field->setProviderFlags(TProviderFlag::pfInUpdate);
            } else {
                field->setReadOnly(true);
                others << name;
            }
        }
    } catch (const Exception &E) {
        ShowError(QStringLiteral("doBeforeUpdateRecord: Fehler beim Überprüfen der JOIN-Felder, ") + CRLF + E.message()
            + CRLF + searchText(name));
    }
    return others;
}

void setKeyFlags(TDataSet *Delta)
{
    TField *key = Delta->FindField(QStringLiteral("id"));
    if (!key)
        key = Delta->FindField(QStringLiteral("sid"));
    if (key && !key->ProviderFlags().testFlag(TProviderFlag::pfInKey))
        key->setProviderFlags(TProviderFlags(TProviderFlag::pfInUpdate) | TProviderFlag::pfInKey);
}
