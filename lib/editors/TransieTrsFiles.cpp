#include "lib/editors/TransieTrsFiles.h"

#include "lib/foundation/FileNames.h"
#include "lib/transport/TransReplicaLib.h"
#include "platform/core/SqlQuote.h"
#include "platform/core/SystemCase.h"
#include "platform/ini/ovkIniFile.h"

#include <QStringList>

QString transieValidName(const QString &Text)
{
    // The valid name keeps "/" and "." runs: in a name taken into a folder they would lead out of it.
    QString name = Text;
    do {
        name.replace(u'/', u'_').replace(u'\\', u'_').replace(QLatin1String(".."), QLatin1String("_"));
        MakeValidFileName(name, false, false);
    } while (!isConfinedFileName(name));
    return name;
}

QString trsObjectFileName(const QString &MainTable, const QString &Bez, const QString &KeyValue)
{
    QString base = MainTable.compare(QLatin1String("VIS_S1711"), Qt::CaseInsensitive) == 0
        ? QString((Bez.trimmed().isEmpty() ? KeyValue : Bez) + u'_' + KeyValue)
        : QString(QStringLiteral("VORLAGE") + KeyValue);
    // The batch file's reader ends a line's name at "--" and trims it: the name must read back as written.
    while (base.contains(QLatin1String("--")))
        base.replace(QLatin1String("--"), QLatin1String("-"));
    return transieValidName(base.trimmed()) + QStringLiteral(".trp");
}

void addTrsBatchEntry(TCustomIniFile &Batch, const QString &FileName, const QString &MainTable, const QString &MainKey,
    const QString &KeyValue)
{
    QStringList sections;
    Batch.ReadSections(sections);
    const int n = std::max(1, int(sections.size()));
    const QString section = RemoveFileExt(FileName);
    Batch.WriteString(QStringLiteral("FILES"), QString::number(n), FileName + QStringLiteral(" ; ") + section);
    // A literal as the headers write it: a text key in quotes, so that the import's check reads it back.
    Batch.WriteString(section, QStringLiteral("SQL"),
        QStringLiteral("SELECT * FROM ") + strUpperSys(MainTable) + QStringLiteral(" WHERE ") + strUpperSys(MainKey)
            + QStringLiteral(" = ") + transieKeyLiteral(MainKey, KeyValue));
}

QString transieKeyLiteral(const QString &KeyField, const QString &Value)
{
    return isNumericKey(KeyField) ? sqlNumber(Value) : sqlQuoted(Value);
}
