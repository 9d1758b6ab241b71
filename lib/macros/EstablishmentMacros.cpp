/*
 * Replaces macros that describe the current establishment, once the installed check says that a
 * lookup cache exists. strReplaceD0101Var runs replaceInForm for the plain form and then for the
 * block form. Values come from global parameters or, for GKZ8 and the HIT macros, from statements
 * that run only when their macro is in the text.
 */
#include "lib/macros/EstablishmentMacros.h"

#include "lib/data/GloParams.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/macros/MacroSplice.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

#include <QList>

#include <utility>

namespace {

// The static is made on the first call, so a check can be installed at any time during start-up.
// It begins empty, which counts as no cache.
std::function<bool()> &installedCheck()
{
    static std::function<bool()> check;
    return check;
}

bool cacheExists()
{
    const std::function<bool()> &check = installedCheck();
    return check && check();
}

// The fields of the first row of a statement with the current establishment's key bound; empty without a row.
QStringList firstRow(const QString &SQL, const QStringList &Fields)
{
    // Each name in Fields must be a result column of the statement. The list returned is either
    // empty or has one value per field, in the order of Fields.
    TovkCustomConnection *connection = GetDefaultConnection();
    if (!connection)
        return {};
    TovkDatasource source;
    source.setConnection(connection, QStringLiteral("p0"));
    source.SetDataMode(dm_Default);
    if (data_request(connection, &source, SQL, QString(), gloText(QStringLiteral("GloD0101_ID")), true) != 0)
        return {};
    TDataSet *data = source.DataSet();
    if (!data || !data->Active() || data->IsEmpty())
        return {};
    QStringList values;
    for (const QString &field : Fields)
        values << data->FindField(field)->AsString();
    return values;
}

// Gives 8 characters in every case: a longer key is cut, a shorter one filled with zeros, and
// without a row the result is 00000000.
QString gkz8()
{
    const QStringList row
        = firstRow(QStringLiteral("select gkz from vis_d0101 where id = :id"), { QStringLiteral("GKZ") });
    return strPadRight(row.value(0).left(8), 8, u'0');
}

// The number is split after its fifth character: of 123456789012, 12345 is matched with the code
// in glo_vA25 and 6789012 becomes HIT_6_12.
QStringList hitValues()
{
    const QString sql = QStringLiteral("select a25.kfz_kz as HIT_KFZ, substr( d010102.nummer,6,7) as HIT_6_12") + CRLF
        + QStringLiteral("from vis_D010102 d010102, glo_vA25 a25") + CRLF
        + QStringLiteral("where d010102.d0101_ID = :id") + CRLF
        + QStringLiteral("  and d010102.a010145_SID = (select sid from vis_vA010145_10 where code = '0102')") + CRLF
        + QStringLiteral("  and a25.code = substr(D010102.nummer,1,5)");
    return firstRow(sql, { QStringLiteral("HIT_KFZ"), QStringLiteral("HIT_6_12") });
}

bool holdsAny(const QString &Text, const QString &Open, const QString &Close, const QStringList &Names)
{
    for (const QString &name : Names) {
        if (Text.contains(Open + name + Close, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// An escaped value goes in as Sql, its characters being literal already; an unescaped one is
// marked as data.
QString replaceOne(const QString &Text, const QString &Open, const QString &Name, const QString &Close,
    const QString &Value, bool Escape)
{
    return replaceMacro(
        Text, Open, Name, Close, strEscapeAll(Value, Escape), Escape ? MacroValueKind::Sql : MacroValueKind::Data);
}

QString replaceInForm(const QString &Text, const QString &Open, const QString &Close, bool Escape)
{
    QString result = Text;
    const QStringList own = { QStringLiteral("GKZ8"), QStringLiteral("D0101_GKZ5"), QStringLiteral("D0101_KFZ"),
        QStringLiteral("D0101_GKZ45"), QStringLiteral("D0101_GKZ678") };
    if (holdsAny(result, Open, Close, own)) {
        // Tested on its own because gkz8 runs a statement, while the other values are plain
        // parameters.
        if (result.contains(Open + QStringLiteral("GKZ8") + Close, Qt::CaseInsensitive))
            result = replaceOne(result, Open, QStringLiteral("GKZ8"), Close, gkz8(), Escape);
        for (const char *name : { "D0101_GKZ5", "D0101_GKZ45", "D0101_GKZ678" })
            result = replaceOne(
                result, Open, QString::fromLatin1(name), Close, gloText(QString::fromLatin1(name)), Escape);
        // A blank D0101_KFZ leaves its macro standing in the text, whereas the macros above are
        // replaced even by an empty value.
        const QString kfz = gloText(QStringLiteral("D0101_KFZ"));
        if (!IsEmptyText(kfz))
            result = replaceOne(result, Open, QStringLiteral("D0101_KFZ"), Close, kfz, Escape);
    }
    if (holdsAny(result, Open, Close, { QStringLiteral("HIT_KFZ"), QStringLiteral("HIT_6_12") })) {
        const QStringList hit = hitValues();
        // Without a row the list is empty and both HIT macros stay in the text.
        if (hit.size() == 2) {
            result = replaceOne(result, Open, QStringLiteral("HIT_KFZ"), Close, hit.at(0), Escape);
            result = replaceOne(result, Open, QStringLiteral("HIT_6_12"), Close, hit.at(1), Escape);
        }
    }
    return result;
}

} // namespace

std::function<bool()> installLookupCacheCheck(std::function<bool()> Exists)
{
    return std::exchange(installedCheck(), std::move(Exists));
}

QString strReplaceD0101Var(const QString &Text, bool Escape)
{
    if (!cacheExists())
        return Text;
    const QString plain = replaceInForm(Text, QStringLiteral("::"), QStringLiteral("::"), Escape);
    // Works on the result of the first pass, so a block macro that came in with a plain macro's
    // value is replaced as well.
    return replaceInForm(plain, QStringLiteral("<:"), QStringLiteral(":>"), Escape);
}
