/*
 * Takes file names apart, joins, cleans and looks them up. Nearly all of it is plain text work;
 * the disk matters only for the program's own path and for findFileIgnoringCase. Splitting accepts
 * both "/" and "\", while an added delimiter is "/". Directory parts keep their trailing
 * delimiter, so directory plus name gives the path again. Several functions change their argument
 * in place and also return it.
 */
#include "lib/foundation/FileNames.h"

#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

bool isDelimiter(QChar c)
{
    return c == u'/' || c == u'\\';
}

qsizetype lastDelimiter(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isDelimiter(path.at(i)))
            return i;
    }
    return -1;
}

QString withDelimiter(const QString &dir)
{
    // An empty directory stays empty, or a bare name would move to the root. A closing "\" is
    // enough here, while IncludeBackslash would still add "/".
    return dir.isEmpty() || isDelimiter(dir.back()) ? dir : dir + u'/';
}

// The extension with its dot, taken from the last "." of the name part (the class library's rule).
QString fileExt(const QString &path)
{
    // Dots in a directory do not count: "a.b/c" has no extension, while ".profile" is all
    // extension.
    const QString name = GetFileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

QString withoutDots(const QString &ext)
{
    // Callers may pass "txt" or ".txt"; inner dots go too, so "tar.gz" becomes "targz".
    return QString(ext).remove(u'.');
}

bool isAsciiAlnum(QChar ch)
{
    const char16_t u = ch.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

bool isUmlaut(QChar ch)
{
    return QStringView(u"äöüÄÖÜß").contains(ch);
}

QString spellOutUmlauts(QString text)
{
    static const struct {
        char16_t umlaut;
        const char *spelled;
    } table[] = { { u'Ä', "AE" }, { u'Ö', "OE" }, { u'Ü', "UE" }, { u'ä', "ae" }, { u'ö', "oe" }, { u'ü', "ue" },
        { u'ß', "ss" } };
    for (const auto &entry : table)
        text.replace(QChar(entry.umlaut), QLatin1String(entry.spelled));
    return text;
}

// Cleaning of a file name: blanks, path characters and umlauts kept, one trailing "_" dropped.
QString cleanFileName(QString name)
{
    strValidFileChars(name, true, true, true);
    // strValidFileChars has already reduced runs of "_" to one, so a single chop is enough.
    if (name.endsWith(u'_'))
        name.chop(1);
    return name;
}

} // namespace

// --- The running program ----------------------------------------------------------------------------------------

QString GetAppFileName()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    // Before the application object exists Qt cannot tell the path, so the link that Linux keeps
    // to the running program is resolved.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString GetAppDir()
{
    return GetFileDir(GetAppFileName());
}

QString GetAppName()
{
    return GetFileBaseName(GetAppFileName());
}

// --- Parts of a name --------------------------------------------------------------------------------------------

QString AbsoluteFileName(const QString &fileName, const QString &baseDir)
{
    if (fileName.contains(u':') || fileName.startsWith(QStringLiteral("\\\\")) || fileName.startsWith(u'/'))
        return fileName;
    // Shares were returned above, so a leading "\" here is a single one and counts as relative:
    // "\x.txt" with base "/data" gives "/data/x.txt".
    const QString name = fileName.startsWith(u'\\') ? fileName.mid(1) : fileName;
    return withDelimiter(IsEmptyText(baseDir) ? GetAppDir() : baseDir) + name;
}

void SplitFileName(const QString &path, QString &name, QString &dir, QString &dir2)
{
    name = GetFileName(path);
    dir = withDelimiter(GetFileDir(path));
    dir2 = dir;
}

QString GetFileDir(const QString &path)
{
    // Without a delimiter lastDelimiter gives -1, and the + 1 turns that into an empty directory
    // here and into the whole path in GetFileName.
    return path.left(lastDelimiter(path) + 1);
}

QString GetFileName(const QString &path)
{
    return path.mid(lastDelimiter(path) + 1);
}

QString GetFileBaseName(const QString &path)
{
    return RemoveFileExt(GetFileName(path));
}

QString RemoveFileExt(const QString &path)
{
    return path.left(path.size() - fileExt(path).size());
}

QString GetFileExtNoDot(const QString &path)
{
    return fileExt(path).mid(1);
}

void SplitFileExt(QString &path, QString &ext)
{
    ext = fileExt(path);
    while (ext.startsWith(u'.'))
        ext.remove(0, 1);
    // The dot goes with the extension: for "a.txt" 3 + 1 characters are cut. A lone trailing dot
    // stays in path.
    if (!IsEmptyText(ext))
        path.chop(ext.size() + 1);
}

QString EnsureFileExt(QString &fileName, const QString &ext)
{
    const QString bare = withoutDots(ext);
    if (fileName.endsWith(u'.'))
        fileName.chop(1);
    if (IsEmptyText(fileName))
        return QString();
    // A different extension is kept and the wanted one added: "a.txt" with "csv" becomes
    // "a.txt.csv", where ChangeFileExtTo gives "a.csv".
    if (!SameTextTrim(GetFileExtNoDot(fileName), bare))
        fileName += u'.' + bare;
    return fileName;
}

QString ChangeFileExtTo(QString &fileName, const QString &ext)
{
    if (IsEmptyText(fileName))
        return QString();
    fileName = RemoveFileExt(fileName) + u'.' + withoutDots(ext);
    return fileName;
}

QString JoinPath(const QString &dir, const QString &name)
{
    return withDelimiter(dir) + name;
}

QString IncludeBackslash(const QString &text)
{
    return text.isEmpty() || text.endsWith(u'/') ? text : text + u'/';
}

bool isConfinedFileName(const QString &name)
{
    // ".." is refused anywhere in the name, so "a..b" is turned down too.
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QLatin1String(".."));
}

QString findFileIgnoringCase(const QString &dir, const QString &name)
{
    const QDir folder(dir);
    // The exact spelling goes first, so it wins over files that differ from it only in case; among
    // those, the first in the folder's listing is taken.
    if (QFileInfo(folder.filePath(name)).isFile())
        return folder.filePath(name);
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString &file : files) {
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(file);
    }
    return QString();
}

QString CopyPath(const QString &path)
{
    return path;
}

QString GetShortPath(const QString &path)
{
    return path;
}

// --- Valid names ------------------------------------------------------------------------------------------------

QString MakeValidFileName(QString &fileName, bool isPath, bool slashToBackslash)
{
    QString name = fileName;
    if (isPath) {
        if (name.contains(u':')) {
            // Only a colon among the first two characters can belong to a drive: "C:/a:b" becomes
            // "C:/a_b".
            name = name.left(2) + name.mid(2).replace(u':', u'_');
            if (slashToBackslash)
                name.replace(u'\\', u'/');
        }
        const qsizetype nameStart = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u':')) + 1;
        const QString dir = name.left(nameStart);
        QString base = name.mid(nameStart);
        QString extension;
        const qsizetype dot = base.lastIndexOf(u'.');
        if (dot >= 0) {
            extension = base.mid(dot + 1);
            base.truncate(dot);
        }
        // The extension was set aside before, so the limit of 80 characters cannot cut it off.
        base = cleanFileName(base).left(80);
        // Keeps the joint to one dot: "a..txt" splits into "a." and "txt" and ends as "a.txt".
        while (base.endsWith(u'.'))
            base.chop(1);
        name = IncludeBackslash(dir) + base + (extension.isEmpty() ? QString() : u'.' + extension);
    } else {
        name = cleanFileName(name);
    }
    // Collapsing would also shorten the "//" that begins a share, so one "/" is put back:
    // "//srv//x" becomes "/srv/x" and then "//srv/x".
    const bool unc = name.startsWith(QLatin1String("//"));
    name = strCollapseDoubles(name, QStringLiteral("/"));
    if (unc)
        name.prepend(u'/');
    fileName = name.remove(QLatin1String("\r\n"));
    return fileName;
}

QString strValidFileChars(QString &text, bool keepBlanks, bool pathChars, bool keepUmlauts)
{
    // Without pathChars umlauts are spelled out before the filter, "Größe" becoming "Groesse";
    // with it they reach the filter as they are and turn into "_" unless keepUmlauts is set.
    const QString source = pathChars ? text : spellOutUmlauts(text);
    QString out;
    out.reserve(source.size());
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar ch = source.at(i);
        // A colon passes only at index 1, its place after a drive letter.
        const bool keep = isAsciiAlnum(ch) || ch == u'_' || (keepBlanks && ch == u' ')
            || (pathChars && (ch == u'.' || ch == u'/' || (ch == u':' && i == 1)))
            || (keepUmlauts && (isUmlaut(ch) || ch == u'-'));
        out += keep ? ch : QChar(u'_');
    }
    // Neighbouring replacements shrink to one, "a*?b" giving "a_b"; runs of "_" already in the
    // text shrink as well.
    text = strCollapseDoubles(out, QStringLiteral("_"));
    return text;
}
