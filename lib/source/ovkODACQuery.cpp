/*
 * Lets a data source drive an Oracle query through one interface. The statement and the mode are
 * set first; access to a parameter prepares the query if that has not happened yet. fetch opens
 * the query, or closes and reopens it and looks for the former record by the key column that
 * SetSQL stored. Posting passes through stampRecord before the base class does its own work.
 * Modes, parameters and key values that do not fit are reported as an EovkException.
 */
#include "lib/source/ovkODACQuery.h"

#include "lib/data/SqlStatementText.h"
#include "lib/data/ovkSecretMask.h"
#include "lib/foundation/KeyColumns.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvMessages.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/Field.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QIODevice>

namespace {

// The value kinds a key of an index may have; a null value is a variant of its own.
bool isKeyValueKind(const QVariant &value)
{
    // An invalid QVariant has no type and would end in the default branch below, so a null key is
    // let through here.
    if (!value.isValid())
        return true;
    // Only the type decides, not the content: an empty QString passes, a QDate is refused.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::QChar:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return true;
    default:
        return false;
    }
}

// The parameters as the debug channel shows them; values of password parameters are masked.
QString paramLines(const TParams &params)
{
    QString lines;
    for (int i = 0; i < params.Count(); ++i) {
        const TParam &param = params.Items(i);
        // One line per parameter, counted from 0: a first parameter ID with the value 7 gives "--
        // PARAM_0: ID = 7".
        lines += QStringLiteral("-- PARAM_%1: ").arg(i) + param.Name + QStringLiteral(" = ")
            + paramValueWithoutSecret(param.Name, param.AsString()) + CRLF;
    }
    return lines;
}

// A value set before posting survives, and a statement that does not select the field is no error.
void setIfNull(TDataSet *dataSet, const QString &fieldName, const QVariant &value)
{
    TField *field = dataSet->FindField(fieldName);
    if (field && field->IsNull())
        field->setValue(value);
}

// Overwrites whatever the field holds; a field the statement does not select is skipped.
void setIfPresent(TDataSet *dataSet, const QString &fieldName, const QVariant &value)
{
    if (TField *field = dataSet->FindField(fieldName))
        field->setValue(value);
}

} // namespace

TovkODACQuery::TovkODACQuery(QObject *Owner)
    : TOraQuery(Owner)
    , InterfacedObject<IovkDirectDataset>(RefCounting::OwnerFrees)
{
}

// Both flags start as false, so a query stamps nothing until Init has run or they are set
// directly.
void TovkODACQuery::Init()
{
    // Required checks, dictionary defaults, extended field information and writing all fields are off in this
    // query from the start; what remains are the stamps.
    fSetInsUserAndDate = true;
    fSetUpdUserAndDate = true;
}

void TovkODACQuery::SetDataMode(TovkDataMode _DataMode)
{
    // The mode is checked before a property changes, so a refused mode leaves the query as it was.
    switch (_DataMode) {
    case dm_Default:
        throw EovkException(QStringLiteral("TovkDatasource.SetDataMode : Modus dm_Default darf nicht gesetzt werden")
            + CRLF + ComponentPathText(this));
    case dm_UniDir_RO:
    case dm_UniDir_RW:
    case dm_BiDir_RO:
    case dm_BiDir_RW:
    case dm_BiDir_RW_Local:
        break;
    default:
        throw EovkException(QStringLiteral("TovkDatasource.SetDataMode : unbekannter Dataset-Modus: ")
            + QString::number(int(_DataMode)) + u' ' + ComponentPathText(this));
    }
    // The four properties follow from the mode alone: dm_UniDir_RW gives forward-only, no
    // FetchAll, writable; dm_BiDir_RW_Local gives scrollable, FetchAll, writable and LocalUpdate.
    UniDirectional = _DataMode == dm_UniDir_RO || _DataMode == dm_UniDir_RW;
    FetchAll = !UniDirectional;
    setReadOnly(_DataMode == dm_UniDir_RO || _DataMode == dm_BiDir_RO);
    LocalUpdate = _DataMode == dm_BiDir_RW_Local;
}

void TovkODACQuery::SetSQL(const QString &_sSQL, bool _bReadWrite)
{
    setSQL(_sSQL);
    if (!_bReadWrite)
        return;
    QString table;
    sql_table_name(_sSQL, 1, false, table);
    setUpdatingTable(table);
    // fetch reads KeyFields too: it is the column by which the former record is found after a
    // rerun.
    KeyFields = GetTableKeyColumn(table);
}

void TovkODACQuery::prepareOnce()
{
    if (!Prepared())
        Prepare();
}

void TovkODACQuery::setParam(int _iIndex, const QVariant &_vValue)
{
    prepareOnce();
    // Positions count from 0, so a statement with two parameters accepts 0 and 1.
    if (_iIndex < 0 || _iIndex >= Params.Count())
        throw EovkException(QStringLiteral("TovkDatasource.setParam: Parameter-Index nicht gueltig ") + CRLF
            + QStringLiteral("index: ") + QString::number(_iIndex) + CRLF + QStringLiteral("parameter: \"")
            + _vValue.toString() + QStringLiteral("\" ") + CRLF + ComponentPathText(this));
    Params[_iIndex].setValue(_vValue);
}

void TovkODACQuery::setParamByName(const QString &_sParam, const QVariant &_vValue, TFieldType fieldType)
{
    TParam *param = FindParam(_sParam);
    if (!param)
        throw EovkException(QStringLiteral("TovkDatasource.setParam: Parametername nicht gueltig ") + CRLF
            + QStringLiteral("Parameter: ") + _sParam + CRLF + QStringLiteral("Wert: \"") + _vValue.toString()
            + QStringLiteral("\" ") + CRLF + ComponentPathText(this));
    // The type is set before the value, so the value meets a parameter that already has its final
    // type.
    if (fieldType != TFieldType::ftUnknown)
        param->DataType = fieldType;
    param->setValue(_vValue);
}

// The callers in this class take a null result as an unknown name and turn it into an exception.
TParam *TovkODACQuery::FindParam(const QString &_sName)
{
    prepareOnce();
    return Params.FindParam(_sName);
}

// Only fills the parameter; the statement still has to be run. A stream is read from its current
// position to its end, so the caller must have opened and positioned it.
void TovkODACQuery::WriteLob(const QString &_sName, const QString &_sDataStr, QIODevice *_stData, TovkLobMode _LobMode)
{
    TParam *param = FindParam(_sName);
    if (!param)
        throw EovkException(QStringLiteral("TovkODACQuery.WriteLob: Parameter-Name nicht gueltig ") + CRLF
            + QStringLiteral("Name: ") + _sName + CRLF + ComponentPathText(this));
    // Our database needs no temporary large object: the parameter carries the whole value.
    const QByteArray streamed = _stData ? _stData->readAll() : QByteArray();
    switch (_LobMode) {
    case bm_CLOB:
        param->DataType = TFieldType::ftOraClob;
        // Streamed bytes are taken as UTF-8 text, the reverse of the BLOB branch, where a text
        // such as "ü" becomes the two bytes C3 BC.
        param->setValue(_stData ? QString::fromUtf8(streamed) : _sDataStr);
        return;
    case bm_BLOB:
        param->DataType = TFieldType::ftOraBlob;
        param->setValue(_stData ? streamed : _sDataStr.toUtf8());
        return;
    }
    // Reached only by a value outside the enumeration, since both cases return.
    throw EovkException(QStringLiteral("TovkODACQuery.WriteLob: ungueltiger FeldTyp fuer LobMode - ")
        + QString::number(int(_LobMode)) + CRLF + QStringLiteral("Name: ") + _sName + CRLF + ComponentPathText(this));
}

void TovkODACQuery::fetch()
{
    QElapsedTimer watch;
    watch.start();
    // Must be read before Close: it chooses the log texts and whether there is a record to return
    // to.
    const bool again = Active();
    const QString kind = again ? QStringLiteral("ODAC_DS_FETCH") : QStringLiteral("ODAC_DS_OPEN");
    const QString step = again ? QStringLiteral("TovkODACQuery.fetch") : QStringLiteral("TovkODACQuery.open");
    // The parameter and statement texts are put together only when a log window is there to show
    // them.
    if (FindDebugLogWindow())
        WriteLogLine(step + QStringLiteral(" gestartet") + CRLF + paramLines(Params) + sqlWithoutSecrets(SQL()), kind);
    // Running again keeps the record the query stood on when its key is still there.
    const TField *keyField = again && !UniDirectional && !IsEmpty() ? FindField(KeyFields) : nullptr;
    // Copied before Close, while the row is still open. It stays null on a first opening, in
    // forward-only mode, on an empty result and when KeyFields names no field.
    const QVariant key = keyField ? keyField->Value() : QVariant();
    if (again)
        Close();
    prepareOnce();
    Open();
    // A null key skips the search, and a key that has vanished in the meantime is not treated as
    // an error.
    if (!key.isNull())
        Locate(KeyFields, key, {});
    WriteLogLine(step + QStringLiteral(" beendet : ") + MsecToStr(watch.elapsed(), true), kind, true);
}

void TovkODACQuery::Execute()
{
    TOraQuery::Execute();
}

void TovkODACQuery::setIndex(const QString &sIndexFields)
{
    setIndexFieldNames(sIndexFields);
}

QString TovkODACQuery::getIndex()
{
    return IndexFieldNames();
}

bool TovkODACQuery::findKey(const QVariantList &values)
{
    // Checks the whole list before searching, so one unsuitable value prevents the search.
    for (const QVariant &value : values) {
        if (!isKeyValueKind(value))
            throw EovkException(QStringLiteral("nicht unterstützter Variantentyp %1 in FindKey").arg(value.typeId()));
    }
    return FindKey(values);
}

void TovkODACQuery::Debug() { }

void TovkODACQuery::DoBeforePost()
{
    // Stamps come first so that the base class's work before posting already sees them.
    stampRecord();
    TOraQuery::DoBeforePost();
}

void TovkODACQuery::stampRecord()
{
    // Taken once, so a new record with an empty INS_DATE gets the same time there and in UPD_DATE.
    const QDateTime now = QDateTime::currentDateTime();
    const bool withUser = !fUpdUser.isEmpty();
    if (fSetInsUserAndDate && State() == TDataSetState::dsInsert) {
        setIfNull(this, QStringLiteral("INS_DATE"), now);
        if (withUser)
            setIfNull(this, QStringLiteral("INS_USER"), fUpdUser);
    }
    // Applies to inserts as well as edits, and replaces older stamps. Without a user key the dates
    // are still written and the user fields stay untouched.
    if (fSetUpdUserAndDate) {
        setIfPresent(this, QStringLiteral("UPD_DATE"), now);
        if (withUser)
            setIfPresent(this, QStringLiteral("UPD_USER"), fUpdUser);
    }
}
