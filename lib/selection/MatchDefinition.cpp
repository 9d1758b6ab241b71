/*
 * Reads and writes match definitions, ini-like texts with a header, parameters and line lists for
 * SQL, pick items and filter, and hands them to a TMatchControl. The base class moves the text
 * between files or streams and the string-list methods, which the definition class implements.
 * Loading keeps the source lines, parses header and sections, fills gaps from a parent definition
 * and finally puts in the refskz number. Saving walks the kept source lines and writes the current
 * contents into them, so an object that has loaded nothing saves nothing.
 */
#include "lib/selection/MatchDefinition.h"

#include "lib/foundation/FileNames.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/selection/MatchControl.h"
#include "platform/core/LineBreak.h"
#include "platform/ini/ovkIniFile.h"
#include "platform/win/winAnsi.h"

#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>

namespace {

const QString HEADER = QStringLiteral("header");
const QString REFSKZ_PLACEHOLDER = QStringLiteral("::MC_REFSKZ::");
// A parent chain longer than this is taken for a configuration error, as one that returns to itself.
constexpr qsizetype MAX_PARENT_DEPTH = 16;

// None is the part before the first section line. Other covers the sections that readSections
// skips, the header among them, which is read through TMemIniFile instead.
enum class Section { None, Params, RefSql, PickItems, Filter, Other };

bool isSectionLine(const QString &trimmed)
{
    // Applies inside the lists too: an SQL line that consists of one bracketed name, such as
    // [NAME], ends the refsql section.
    return trimmed.size() >= 2 && trimmed.startsWith(u'[') && trimmed.endsWith(u']');
}

Section sectionOf(const QString &trimmed)
{
    // Blanks inside the brackets and the case do not matter: "[ RefSql ]" is the refsql section.
    const QString name = trimmed.mid(1, trimmed.size() - 2).trimmed().toLower();
    if (name == QLatin1String("params"))
        return Section::Params;
    if (name == QLatin1String("refsql"))
        return Section::RefSql;
    if (name == QLatin1String("pickitems"))
        return Section::PickItems;
    if (name == QLatin1String("filter"))
        return Section::Filter;
    return Section::Other;
}

bool isCommentLine(const QString &trimmed)
{
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

bool isListSection(Section section)
{
    return section == Section::RefSql || section == Section::PickItems || section == Section::Filter;
}

// "name=value" with the name lower-cased and trimmed, the value as written.
QString paramLine(const QString &line)
{
    // The line must contain a =. Only the first one separates: " RefTable =A=B" becomes
    // "reftable=A=B".
    const qsizetype eq = line.indexOf(u'=');
    return line.left(eq).trimmed().toLower() + u'=' + line.mid(eq + 1);
}

QString paramName(const QString &line)
{
    return line.left(line.indexOf(u'=')).trimmed();
}

QStringList decodeLines(const QByteArray &bytes)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    // The byte order mark alone decides: with it the bytes are UTF-8, without it ANSI.
    // SaveToStream writes the mark, so its output is read back as UTF-8.
    const QString text = bytes.startsWith(bom) ? QString::fromUtf8(bytes.mid(bom.size())) : stringFromAnsi(bytes);
    // The pair \r\n stands first in the pattern; otherwise a Windows line end would split twice
    // and leave an empty line in between.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // Removes the empty item after a final line break: "a\r\nb\r\n" gives a and b. Empty input
    // gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool isBlankList(const QStringList &lines)
{
    // Lines of blanks alone count as nothing, so such a list is still inherited from the parent.
    return IsEmptyText(lines.join(QString()));
}

} // namespace

// --- TovkSystemConfig --------------------------------------------------------------------------------------------

TovkSystemConfig::TovkSystemConfig(bool AIsTemplate)
    : FIsTemplate(AIsTemplate)
{
}

// The base class accepts any content; a derived class overrides this to turn down files of another
// kind.
bool TovkSystemConfig::CheckConfig(const QString &, const QStringList &) const
{
    return true;
}

// Returns an empty text when the entry is missing or empty, otherwise the folder with a closing
// slash, so that a file name can be appended directly. Throws without a global context.
QString TovkSystemConfig::GetConfigPath() const
{
    if (!GlobalContext)
        throw ENoContext(QStringLiteral("Kontext nicht gefunden, GetConfigPath kann nicht verwendet werden."));
    QString chapter;
    QString ident;
    GetConfigIdent(chapter, ident);
    if (!GlobalContext->ConfigExists(chapter, ident))
        return QString();
    QString path = GlobalContext->GetConfig(chapter, ident, QString());
    if (!IsEmptyText(path) && !path.endsWith(u'/'))
        path += u'/';
    return path;
}

void TovkSystemConfig::LoadFromFile(const QString &AFileName)
{
    if (!QFileInfo(AFileName).isFile())
        throw EFOpenError(QStringLiteral("Datei '%1' kann nicht geöffnet werden.").arg(AFileName));
    TMemIniFile file(AFileName);
    if (file.Unreadable())
        throw EFOpenError(QStringLiteral("Datei '%1' kann nicht gelesen werden.").arg(AFileName));
    QStringList lines;
    file.GetStrings(lines);
    // Checked before LoadFromStringList, which clears the old contents: a file that is turned down
    // leaves the object as it was.
    if (!CheckConfig(AFileName, lines))
        throw ENoConfigFile(
            QStringLiteral("Die Datei '%1' enthält keine gültigen Konfigurationsinformationen.").arg(AFileName));
    LoadFromStringList(lines);
}

void TovkSystemConfig::LoadFromStream(QIODevice &AStream)
{
    // A stream has no file name to compare the code with, so CheckConfig is not called on this
    // path.
    LoadFromStringList(decodeLines(AStream.readAll()));
}

void TovkSystemConfig::SaveToFile(const QString &AFileName)
{
    QStringList lines;
    SaveToStringList(lines);
    TMemIniFile file(AFileName);
    file.SetStrings(lines);
    file.UpdateFile();
}

void TovkSystemConfig::SaveToStream(QIODevice &AStream)
{
    QStringList lines;
    SaveToStringList(lines);
    AStream.write("\xEF\xBB\xBF");
    // Every line, the last one too, gets a line end; decodeLines drops the empty item that
    // results.
    for (const QString &line : std::as_const(lines))
        AStream.write((line + CRLF).toUtf8());
}

// --- TovkMatchDefinition -----------------------------------------------------------------------------------------

void TovkMatchDefinition::GetConfigIdent(QString &AChapter, QString &AIdent) const
{
    AChapter = QStringLiteral("Developer");
    AIdent = QStringLiteral("MatchDefPath");
}

bool TovkMatchDefinition::CheckConfig(const QString &AFileName, const QStringList &ALines) const
{
    TMemIniFile ini;
    ini.SetStrings(ALines);
    const QString alias = ini.ReadString(HEADER, QStringLiteral("alias"), QString());
    const QString code = ini.ReadString(HEADER, QStringLiteral("code"), QString());
    // The code in the header must equal the file name without its last extension, ignoring case:
    // kunde.ini needs code=KUNDE, for example. A renamed file is therefore refused until its code
    // is changed as well.
    return alias.compare(QLatin1String("matchdef"), Qt::CaseInsensitive) == 0
        && code.compare(QFileInfo(AFileName).completeBaseName(), Qt::CaseInsensitive) == 0;
}

// The order matters. The header supplies Code for the parent chain, and the own sections must be
// read before the parent's, which only fill gaps. The refskz number comes last, so that it also
// reaches inherited lines.
void TovkMatchDefinition::LoadFromStringList(const QStringList &AStringList)
{
    FParams.clear();
    FSql.clear();
    FPickItems.clear();
    FFilter.clear();
    FSource = AStringList;
    QString parentCode;
    readHeader(AStringList, parentCode);
    readSections(AStringList);
    if (!IsEmptyText(parentCode))
        inheritFrom(parentCode.trimmed());
    // A template keeps the placeholder, and a definition that inherits from it puts in its own
    // number. A parent that is not a template has already replaced it with its own.
    if (!FIsTemplate)
        replaceRefSkz();
}

void TovkMatchDefinition::readHeader(const QStringList &Lines, QString &ParentCode)
{
    TMemIniFile ini;
    ini.SetStrings(Lines);
    // A header without a code keeps the present one, set by LoadFromCodeFile for instance; the
    // other header values fall back to their defaults.
    Code = ini.ReadString(HEADER, QStringLiteral("code"), Code);
    FIsTemplate = ini.ReadInteger(HEADER, QStringLiteral("template"), 0) != 0;
    SVNRevision = ini.ReadInteger(HEADER, QStringLiteral("svn_version"), 0);
    Caption = ini.ReadString(HEADER, QStringLiteral("bez"), QString());
    ParentCode = ini.ReadString(HEADER, QStringLiteral("parent"), QString());
}

void TovkMatchDefinition::readSections(const QStringList &Lines)
{
    Section section = Section::None;
    for (const QString &line : Lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (isSectionLine(trimmed)) {
            section = sectionOf(trimmed);
            continue;
        }
        switch (section) {
        case Section::RefSql:
            // List lines are kept as written, with indentation and with lines starting in ; or #,
            // which are content here and not comments.
            FSql << line;
            break;
        case Section::PickItems:
            FPickItems << line;
            break;
        case Section::Filter:
            FFilter << line;
            break;
        case Section::Params:
            // Parameter lines that are neither a comment nor contain a = are dropped.
            if (isCommentLine(trimmed))
                FParams << line;
            else if (line.contains(u'='))
                FParams << paramLine(line);
            break;
        case Section::None:
        case Section::Other:
            break;
        }
    }
}

void TovkMatchDefinition::inheritFrom(const QString &ParentCode)
{
    // If A names B as parent and B names A, loading B has the chain A, B and finds A in it, so it
    // throws instead of recursing forever. A chain of 16 definitions may not name a further
    // parent.
    const QStringList chain = FLoadingChain + QStringList { Code };
    const bool returns = chain.contains(ParentCode, Qt::CaseInsensitive);
    if (returns || chain.size() >= MAX_PARENT_DEPTH)
        throw ENoConfigFile(QStringLiteral("Die Match-Definition '%1' hat eine ungültige Vorlagenkette "
                                           "(Schleife oder tiefer als %2 Stufen): %3")
                                .arg(chain.first(), QString::number(MAX_PARENT_DEPTH),
                                    (chain + QStringList { ParentCode }).join(QStringLiteral(" -> "))));
    TovkMatchDefinition parent;
    // Must be set before the load, because loading the parent calls inheritFrom again for its own
    // parent. What comes back therefore already includes the values of all ancestors.
    parent.FLoadingChain = chain;
    parent.LoadFromCodeFile(ParentCode);
    // Lists are inherited whole or not at all; one own line in a section shuts out the parent's
    // lines for it.
    if (isBlankList(FSql))
        FSql = parent.FSql;
    if (isBlankList(FFilter))
        FFilter = parent.FFilter;
    if (isBlankList(FPickItems))
        FPickItems = parent.FPickItems;
    for (const QString &line : std::as_const(parent.FParams)) {
        const QString name = paramName(line);
        bool found = false;
        if (isCommentLine(line.trimmed()) || IsEmptyText(name))
            continue;
        // Parameters are merged by name. An own line with an empty value, "name=", counts as
        // found, so a child can blank out what its parent sets.
        paramValue(name, &found);
        if (!found)
            FParams << line;
    }
}

void TovkMatchDefinition::replaceRefSkz()
{
    bool ok = false;
    const int refSkz = paramValue(QStringLiteral("refskz")).trimmed().toInt(&ok);
    // A missing or non-numeric refskz gives -1, the value with which TMatchControl adds no SKZ
    // condition.
    const QString number = QString::number(ok ? refSkz : -1);
    for (QStringList *list : { &FSql, &FFilter })
        for (QString &line : *list)
            line.replace(REFSKZ_PLACEHOLDER, number, Qt::CaseInsensitive);
}

QString TovkMatchDefinition::paramValue(const QString &Name, bool *Found) const
{
    // The first line with the name wins. The value is everything after the first =, untrimmed;
    // Found tells an empty value from a missing parameter.
    for (const QString &line : FParams) {
        if (isCommentLine(line.trimmed()) || !line.contains(u'='))
            continue;
        if (paramName(line).compare(Name, Qt::CaseInsensitive) == 0) {
            if (Found)
                *Found = true;
            return line.mid(line.indexOf(u'=') + 1);
        }
    }
    if (Found)
        *Found = false;
    return QString();
}

// Keeps the layout of the loaded text: header, comments, blank lines and the spelling of parameter
// names come from the source lines, while lists and parameter values come from the fields.
void TovkMatchDefinition::SaveToStringList(QStringList &AStringList)
{
    QStringList result;
    Section section = Section::None;
    for (const QString &line : std::as_const(FSource)) {
        const QString trimmed = line.trimmed();
        if (isSectionLine(trimmed)) {
            section = sectionOf(trimmed);
            result << line;
            // The whole current list is written right after its section line; the old lines of the
            // section are then skipped below.
            if (section == Section::RefSql)
                result << FSql;
            else if (section == Section::PickItems)
                result << FPickItems;
            else if (section == Section::Filter)
                result << FFilter;
            continue;
        }
        // Comment-like lines in a list section are already part of the list and would appear twice
        // if copied here. Blank lines are not in the list, so they are copied and end up after its
        // lines.
        if (trimmed.isEmpty() || (isCommentLine(trimmed) && !isListSection(section))) {
            result << line;
            continue;
        }
        if (isListSection(section))
            continue;
        if (section == Section::Params) {
            if (line.contains(u'='))
                result << line.left(line.indexOf(u'=') + 1) + paramValue(paramName(line));
            continue;
        }
        result << line;
    }
    // The next save starts from the text just written.
    FSource = result;
    AStringList = result;
}

// An empty result stands for several cases: no code, a code that isConfinedFileName rejects, no
// configured folder, or no such file. Parent codes from the header pass through here as well.
QString TovkMatchDefinition::CodeFileName(const QString &ACode) const
{
    const QString code = ACode.trimmed();
    if (code.isEmpty() || !isConfinedFileName(code))
        return QString();
    const QString path = GetConfigPath();
    if (IsEmptyText(path))
        return QString();
    return findFileIgnoringCase(path, code + QStringLiteral(".ini"));
}

bool TovkMatchDefinition::CodeFileExists(const QString &ACode) const
{
    return !CodeFileName(ACode).isEmpty();
}

void TovkMatchDefinition::LoadFromCodeFile(const QString &ACode)
{
    const QString fileName = CodeFileName(ACode);
    if (fileName.isEmpty())
        throw EFOpenError(QStringLiteral("Datei '%1' kann nicht geöffnet werden.")
                              .arg(GetConfigPath() + ACode.trimmed() + QStringLiteral(".ini")));
    // Gives Code the caller's spelling; readHeader then replaces it with the spelling in the file,
    // which CheckConfig requires to match the file name.
    Code = ACode.trimmed();
    LoadFromFile(fileName);
}

void TovkMatchDefinition::LoadMatchControl(TMatchControl &MatchControl) const
{
    // Passes the four parts as texts with one line per entry. For a template the ::MC_REFSKZ::
    // placeholder is still in them.
    MatchControl.matchLoadParams(FParams.join(CRLF), FSql.join(CRLF), FPickItems.join(CRLF), FFilter.join(CRLF));
}
