/*
 * Loads the definition of a filter dialog, its parameters and its layout, from a definition file
 * or else from the database. Both sources fill the same TFilterDefinition, whose display name
 * joins the code with the date of the last change. The remaining functions take apart the texts
 * involved: lists of codes, the sections of a definition file and the favorite setting within the
 * parameters.
 */
#include "lib/filters/FilterDefinition.h"

#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/macros/GloRoutines.h"
#include "lib/source/BoundValues.h"
#include "lib/source/DataRequest.h"
#include "lib/source/StandardFieldParams.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SystemCase.h"
#include "platform/ini/MemoryIniParser.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QString Folder = QStringLiteral("s5010_10");

bool isSectionLine(const QString &line)
{
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(u'[') && trimmed.endsWith(u']');
}

QString displayName(const QString &Code, const QString &Date)
{
    // Ten characters hold a date such as "05.03.2024"; a time after it is cut off.
    return Code + QStringLiteral(" (") + Date.left(10) + u')';
}

bool loadFromFile(const QString &Code, TFilterDefinition &Definition)
{
    QString path;
    if (!getFilterDefFile(Folder, Code, path))
        return false;
    const TMemIniFile file(path);
    QStringList lines;
    file.GetStrings(lines);
    Definition.Params = definitionFileSection(lines, QStringLiteral("params"));
    Definition.Layout = definitionFileSection(lines, QStringLiteral("layout"));
    Definition.DisplayName = displayName(Code, DateToStrDE(dateTimeFromQDateTime(QFileInfo(path).lastModified())));
    return true;
}

bool loadFromDatabase(TovkCustomConnection *Connection, const QString &Code, TFilterDefinition &Definition)
{
    auto source = newThrowAwayDataSource(Connection ? Connection : GetDefaultConnection());
    source->ovkStandardFieldParams()->setHasFieldSID(true);
    // The code is compared in upper case on both sides, so its spelling does not matter. The
    // display name then shows the spelling stored in the record, while Definition.Code keeps the
    // caller's.
    if (!data_request_found_params(source.get(),
            QStringLiteral("SELECT * FROM VIS_S5010 WHERE SKZ = 10 AND UPPER(CODE) = :CODE"),
            QStringLiteral("Filter-Dialog"), boundValues({ strUpperSys(Code) }), true))
        return false;
    Definition.Params = source->asString(QStringLiteral("PARAMS"));
    Definition.Layout = source->asString(QStringLiteral("LAYOUT"));
    Definition.DisplayName
        = displayName(source->asString(QStringLiteral("CODE")), source->asString(QStringLiteral("UPD_DATE")));
    return true;
}

} // namespace

QStringList filterDefinitionCodes(const QString &DefinitionList)
{
    QStringList codes;
    for (const QString &entry : DefinitionList.split(u',')) {
        const QString trimmed = entry.trimmed();
        // "DLG.X, ABC" gives "DLG" and "ABC". Empty entries are kept, so the codes stay in step
        // with the entries of the list; LoadFilterDefinition answers false for an empty code.
        codes << trimmed.left(trimmed.indexOf(u'.') < 0 ? trimmed.size() : trimmed.indexOf(u'.'));
    }
    return codes;
}

bool LoadFilterDefinition(TovkCustomConnection *Connection, const QString &Code, TFilterDefinition &Definition)
{
    // The reset comes first, so that after a failure nothing but the code is filled in and no
    // parts of an earlier definition remain.
    Definition = TFilterDefinition();
    Definition.Code = Code;
    if (Code.isEmpty())
        return false;
    // A definition file takes precedence, and the database is not asked when one is found.
    return loadFromFile(Code, Definition) || loadFromDatabase(Connection, Code, Definition);
}

QString definitionFileSection(const QStringList &FileLines, const QString &Section)
{
    const QString header = u'[' + Section + u']';
    // Case and surrounding blanks of the header line are ignored; of several sections with the
    // same name the first one counts.
    const auto start = std::find_if(FileLines.cbegin(), FileLines.cend(),
        [&](const QString &line) { return line.trimmed().compare(header, Qt::CaseInsensitive) == 0; });
    if (start == FileLines.cend())
        return QString();
    QStringList lines;
    // The section ends at the next line that starts with "[" and ends with "]", whatever stands
    // between them.
    for (auto line = start + 1; line != FileLines.cend() && !isSectionLine(*line); ++line)
        lines << *line;
    // Blank lines at the end merely separate the sections; those inside the text are kept.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    // Unescaping comes after the section is cut out, so a restored text cannot be mistaken for a
    // section line.
    return IniTextUnescape(lines.join(CRLF));
}

TFavoriteFiltering readFavoriteFiltering(const QString &ParamsText)
{
    const TMemoryIniParser ini(ParamsText);
    const QString value
        = ini.ReadString(QStringLiteral("config"), QStringLiteral("FavoriteFiltering"), QString()).trimmed();
    if (value.compare(QLatin1String("active"), Qt::CaseInsensitive) == 0)
        return ffActive;
    if (value.compare(QLatin1String("include"), Qt::CaseInsensitive) == 0)
        return ffInclude;
    if (value.compare(QLatin1String("exclude"), Qt::CaseInsensitive) == 0)
        return ffExclude;
    // A missing or unknown value counts as no favorite filtering.
    return ffNone;
}

TFavoriteFiltering strongerFavoriteFiltering(TFavoriteFiltering A, TFavoriteFiltering B)
{
    // The ranking is the numeric order of the TFavoriteFiltering values, so reordering the enum
    // changes which of the two wins.
    return std::max(A, B);
}
