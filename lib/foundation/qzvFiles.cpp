/*
 * Tests and lists files, runs the open and save dialogs, opens documents through the shell, starts
 * programs and reads and writes ini values. Variants hand on to a central routine: the ShellOpen
 * functions to ShellExecuteFile, writeIni and writeIniBool to writeIniValues, the single-value
 * readers to readIni, and the section readers to readIniSectionPairs, which splits the lines of
 * readIniSectionLines. The dialogs take their filter text and proposed name from the string
 * builders placed before them. Nothing is remembered between calls; problems are shown through the
 * message routines, while the return value tells the caller whether to go on.
 */
#include "lib/foundation/qzvFiles.h"

#include "lib/foundation/Digits.h"
#include "lib/foundation/MessageDlgCheck.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvSqlText.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/foundation/qzvTokens.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/ini/ovkIniFile.h"
#include "platform/win/winShell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <numeric>

namespace qzv {
// The ini file class's exception, in the framework's family, so that the exception report names it.
TAVEK_EXCEPTION_CLASS(EIniFileException, Exception)
} // namespace qzv

namespace {

const QString AllFilesFilter = QStringLiteral("Alle Dateien|*.*");

// Wraps the ini class's exception in the framework's own type, because ShowException takes the
// framework's family. Source names the calling routine in the report.
void reportIniException(const EIniFileException &e, const QString &source)
{
    ShowException(qzv::EIniFileException(e.message()), nullptr, source);
}

} // namespace

// --- Files -----------------------------------------------------------------------------------------------------

bool FileExists(const QString &fileName)
{
    // QFileInfo follows links, so a link whose target is gone counts as missing and a link to a
    // folder counts as a folder.
    const QFileInfo info(fileName);
    return !fileName.isEmpty() && info.exists() && !info.isDir();
}

bool CheckFileExists(const QString &fileName, const QString &noNameMsg)
{
    // The blank name is tested first, so that the user is asked for a name instead of reading that
    // a file without a name was not found.
    if (IsEmptyText(fileName)) {
        ShowError(IsEmptyText(noNameMsg) ? QStringLiteral("Geben Sie bitte einen Dateinamen an.") : noNameMsg);
        return false;
    }
    if (!FileExists(fileName)) {
        ShowError(QStringLiteral("Die Datei ") + fileName + QStringLiteral(" wurde nicht gefunden."));
        return false;
    }
    return true;
}

bool FindFileOnDrives(QString &fileName)
{
    if (IsEmptyText(fileName))
        return false;
    // The second part at the colon is the path without its drive: "C:\Daten\a.txt" gives
    // "\Daten\a.txt" and ends as "/Daten/a.txt". Without a colon that part is blank and the whole
    // name is used.
    QString rest = getToken(fileName, QStringLiteral(":"), 2);
    if (IsEmptyText(rest))
        rest = fileName;
    rest.replace(u'\\', u'/');
    // The caller's variable receives the rooted name even when no such file exists; only a blank
    // name leaves it unchanged.
    fileName = rest.startsWith(u'/') ? rest : u'/' + rest;
    return FileExists(fileName);
}

void SplitCommandLine(const QString &cmdLine, QString &prog, QString &params, QString &params2)
{
    const QString line = strTrim(cmdLine);
    // A quoted program ends at its closing quote, so blanks in its path do not split it: "/opt/my
    // app/run" -x, with the quotes, gives /opt/my app/run and -x. With neither a closing quote nor
    // a blank to be found, the whole line is the program and there are no parameters.
    const qsizetype end = line.startsWith(u'"') ? line.indexOf(u'"', 1) : line.indexOf(u' ');
    if (end < 0) {
        prog = line;
        params.clear();
    } else {
        prog = line.left(end + 1);
        params = strTrim(line.mid(end + 1));
    }
    prog.remove(u'"');
    params2 = params;
}

// --- File lists ------------------------------------------------------------------------------------------------

QString ListFiles(const QString &mask, const QString &dir, QStringList &list, bool clear)
{
    if (clear)
        list.clear();
    // To Qt's name filter "*.*" demands a dot, which would leave out a file such as README; "*"
    // matches it as well.
    const QString pattern = mask.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : mask.trimmed();
    if (pattern.isEmpty())
        return QString();
    // Without QDir::CaseSensitive the name filter ignores case, as the Windows search does.
    const QStringList found
        = QDir(dir.isEmpty() ? QStringLiteral(".") : dir)
              .entryList({ pattern }, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    if (found.isEmpty())
        return QString();
    // With clear off the new names follow the ones already in the list, and the result joins both.
    // When nothing matches, the result is empty even if the list still holds earlier names.
    list.append(found);
    return StringsJoin(list, QStringLiteral(";"));
}

int CountFiles(const QString &mask, const QString &dir)
{
    QStringList list;
    ListFiles(mask, dir, list, true);
    return int(list.size());
}

int CountFilesExcept(const QString &mask, const QString &dir, const QString &except)
{
    QStringList list;
    ListFiles(mask, dir, list, true);
    if (IsEmptyText(except))
        return int(list.size());
    // The exception is one file name, not a mask, and is compared without regard to case. If it is
    // not among the matches, the count stays the full one.
    const QString skipped = strLowerSys(except);
    return int(std::count_if(
        list.cbegin(), list.cend(), [&skipped](const QString &name) { return strLowerSys(name) != skipped; }));
}

// --- File dialogs ----------------------------------------------------------------------------------------------

QString OpenDialogFilter(const QString &descriptions, const QString &extensions)
{
    QStringList entries;
    const QString exts = IsEmptyText(extensions) ? QStringLiteral("*") : extensions;
    const QString sep = QStringLiteral(",");
    // Descriptions and extensions belong together by position, so a skipped "*" still uses up its
    // description. "Text" with "txt,*,csv" gives "Text|*.txt|CSV-Dateien|*.csv|Alle Dateien|*.*".
    for (int i = 1; i <= getTokenCount(exts, sep); ++i) {
        const QString ext = getToken(exts, sep, i);
        // The entry for all files is added after the loop in any case; a "*" in the list would
        // show it twice.
        if (ext == u"*")
            continue;
        QString description = getToken(descriptions, sep, i);
        if (IsEmptyText(description))
            description = strUpperSys(ext) + QStringLiteral("-Dateien");
        // An extension with a dot or a wildcard is taken as a finished pattern: "re*.txt" stays as
        // it is, while "txt" becomes "*.txt".
        const bool isPattern = ext.contains(u'.') || ext.contains(u'*') || ext.contains(u'?');
        entries << description << (isPattern ? ext : QStringLiteral("*.") + ext);
    }
    entries << AllFilesFilter;
    return entries.join(u'|');
}

QString OpenDialogFileName(const QString &fileName, const QString &extensions)
{
    if (!IsEmptyText(fileName))
        return fileName;
    // "doc,xls" proposes "*.doc", and no extensions at all propose "*.*". Both hold a wildcard, so
    // proposeFile keeps them out of the name field.
    const QString first = IsEmptyText(extensions) ? QStringLiteral("*") : getToken(extensions, QStringLiteral(","), 1);
    return first.contains(u'.') ? first : QStringLiteral("*.") + first;
}

QString SaveDialogFilter(const QString &filterDesc, const QString &defaultExt)
{
    if (IsEmptyText(filterDesc))
        return AllFilesFilter;
    return filterDesc + QStringLiteral("|*.") + defaultExt + u'|' + AllFilesFilter;
}

namespace {

// A proposed name with wildcards only narrows the list; a plain name is put into the name field.
void proposeFile(TovkFileDialog &dialog, const QString &initialDir, const QString &fileName, const QString &defaultExt)
{
    if (!IsEmptyText(initialDir))
        dialog.setDirectory(initialDir);
    if (!fileName.contains(u'*') && !fileName.contains(u'?'))
        dialog.selectFile(fileName);
    // The default suffix is appended to a name typed without one. A pattern or an extension with a
    // dot would end up in the file name literally and is therefore not set; an empty one means no
    // suffix.
    if (!defaultExt.contains(u'*') && !defaultExt.contains(u'?') && !defaultExt.contains(u'.'))
        dialog.setDefaultSuffix(defaultExt);
}

} // namespace

QString SelectOpenFile(QWidget *owner, const QString &title, const QString &initialDir, const QString &fileName,
    const QString &descriptions, const QString &extensions, QStringList *list)
{
    TovkOpenDialog dialog(owner);
    dialog.setOpenDialogDetail(false);
    dialog.setWindowTitle(title);
    dialog.setFilterText(OpenDialogFilter(descriptions, extensions));
    const QString firstExt = IsEmptyText(extensions) ? QString() : getToken(extensions, QStringLiteral(","), 1);
    proposeFile(dialog, initialDir, OpenDialogFileName(fileName, extensions), firstExt);
    // The list pointer decides between one file and several; without it the user can pick a single
    // file.
    dialog.setFileMode(list ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!dialog.Execute())
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    // Reached only after the dialog was confirmed, so a cancelled dialog leaves the caller's list
    // as it was. The result is the first file chosen, also when there are several.
    if (list)
        *list = chosen;
    return chosen.value(0);
}

QString SelectSaveFile(QWidget *owner, const QString &title, const QString &initialDir, const QString &fileName,
    const QString &filterDesc, const QString &defaultExt)
{
    TovkSaveDialog dialog(owner);
    dialog.setOpenDialogDetail(false);
    dialog.setWindowTitle(title);
    dialog.setFilterText(SaveDialogFilter(filterDesc, defaultExt));
    // Without a name the pattern, such as "*.csv", is handed over; its wildcard makes proposeFile
    // leave the name field alone.
    proposeFile(dialog, initialDir, IsEmptyText(fileName) ? QStringLiteral("*.") + defaultExt : fileName, defaultExt);
    if (!dialog.Execute())
        return QString();
    return dialog.selectedFiles().value(0);
}

bool ConfirmOverwrite(const QString &fileName)
{
    // Nothing to replace means yes without a question; this holds for a folder of that name too,
    // as FileExists is false for folders. Where no question can be asked, AskYesNo answers no and
    // the file is kept.
    if (!FileExists(fileName))
        return true;
    return AskYesNo(
        fileName + QStringLiteral(" ist bereits vorhanden.") + CRLF + QStringLiteral("Vorhandene Datei ersetzen?"));
}

// --- Shell and processes ---------------------------------------------------------------------------------------

bool ShellOpen(const QString &fileName)
{
    return ShellExecuteFile(nullptr, QStringLiteral("open"), fileName, QString(), QString(), SW_SHOWNORMAL);
}

bool ShellOpenParams(const QString &fileName, const QString &params)
{
    return ShellExecuteFile(nullptr, QStringLiteral("open"), fileName, params, QString(), SW_SHOWNORMAL);
}

bool ShellOpenIn(QWidget *wnd, const QString &fileName, const QString &params, const QString &dir)
{
    return ShellExecuteFile(wnd, QStringLiteral("open"), fileName, params, dir, SW_SHOWNORMAL);
}

bool ShellExecuteFile(
    QWidget *wnd, const QString &verb, const QString &fileName, const QString &params, const QString &dir, int show)
{
    if (IsEmptyText(fileName))
        return false;
    const QString name = strTrim(fileName);
    const QString folder = strTrim(dir);
    const int answer = shellExecute(verb, name, params, folder);
    // The shell's answers up to 32 are error codes, larger ones mean success. This limit must
    // match the one in ShellExecuteProcess.
    if (answer > 32)
        return true;
    QString message = QStringLiteral("Fehler beim Ausführen von \"") + name + u'"';
    if (!IsEmptyText(folder))
        message += QStringLiteral(" in \"") + folder + u'"';
    // An answer that is not in the table has an empty reason; the message then ends after the
    // blank line but still names the file and the folder.
    ShowError(message + u':' + CRLF + CRLF + ShellExecuteErrorText(answer));
    return false;
}

QString ShellExecuteErrorText(int answer)
{
    static const struct {
        int answer;
        const char *reason;
    } reasons[] = {
        { 0, "The operating system is out of memory or resources." },
        { 2, "The specified file was not found." },
        { 3, "The specified path was not found." },
        { 5, "The operating system denied access to the specified file." },
        { 8, "There was not enough memory to complete the operation." },
        { 11, "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image)." },
        { 26, "A sharing violation occurred." },
        { 27, "The filename association is incomplete or invalid." },
        { 28, "The DDE transaction could not be completed because the request timed out." },
        { 29, "The DDE transaction failed." },
        { 30, "The DDE transaction could not be completed because other DDE transactions were being processed." },
        { 31, "There is no application associated with the given filename extension." },
        { 32, "The specified dynamic-link library was not found." },
    };
    // The codes have gaps, so they are searched for instead of used as an index; 1 or 4, for
    // example, finds no entry and gives an empty text.
    for (const auto &entry : reasons) {
        if (entry.answer == answer)
            return QString::fromLatin1(entry.reason);
    }
    return QString();
}

bool RunAndWait(const QString &exe, const QString &params)
{
    return RunProcessAndWait(exe, params, SW_SHOWNORMAL);
}

bool RunProcessAndWait(const QString &exe, const QString &params, int show)
{
    const QString program = strTrim(exe);
    if (program.isEmpty())
        return false;
    QProcess process;
    // A relative program name with a folder would otherwise be looked for below the new working folder.
    process.setProgram(!GetFileDir(program).isEmpty() ? QFileInfo(program).absoluteFilePath() : program);
    process.setArguments(shellArguments(params));
    // Taken from the program set above, so a relative path has already become absolute. A bare
    // name found through the search path has no folder, and the program then inherits this
    // process's working folder.
    process.setWorkingDirectory(GetFileDir(process.program()));
    // The program writes where this process writes, as into a console of its own.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QIODevice::ReadOnly);
    // Waits without a time limit until the program runs or its start has failed.
    if (!process.waitForStarted(-1))
        return false;
    // The wait is cut into pieces so that windows are still painted and timers run. Handling
    // events also means that other code of the application, even the caller's own slot, can run
    // again before this function returns.
    while (process.state() != QProcess::NotRunning) {
        process.waitForFinished(400);
        QCoreApplication::processEvents();
    }
    // The exit code is not looked at: a program that started and then failed gives true as well.
    return true;
}

qint64 ShellExecuteProcess(const QString &fileName, const QString &paramsOrPrint, const QString &dir, int show)
{
    // The word is compared without regard to case and surrounding blanks; " Print " prints too. It
    // selects the verb and is then not passed on as a parameter.
    const bool print = strTrim(paramsOrPrint).compare(QLatin1String("print"), Qt::CaseInsensitive) == 0;
    qint64 pid = 0;
    const int answer = shellExecute(print ? QStringLiteral("print") : QStringLiteral("open"), fileName,
        print ? QString() : paramsOrPrint, dir, &pid);
    // Unlike ShellExecuteFile this shows no message; the caller has to test for -1. The id stays 0
    // unless shellExecute fills it in.
    return answer > 32 ? pid : -1;
}

void DoNothing() { }

// --- Ini files -------------------------------------------------------------------------------------------------

bool writeIni(const QString &file, const QString &section, const QString &key, const QString &value, bool showErrors)
{
    return writeIniValues(file, { { section, key, value } }, showErrors);
}

bool writeIniValues(const QString &file, const QList<IniValue> &values, bool showErrors)
{
    if (file.isEmpty())
        return false;
    try {
        // The values are collected in memory and reach the file with UpdateFile. An exception in
        // the loop skips that call, which is what keeps a partly written set out of the file.
        TMemIniFile ini(file);
        for (const IniValue &entry : values)
            ini.WriteString(entry.section, entry.key, entry.value);
        ini.UpdateFile();
        return true;
    } catch (const EIniFileException &e) {
        if (showErrors)
            reportIniException(e, QStringLiteral("writeIni()"));
        return false;
    }
}

QString readIni(const QString &file, const QString &section, const QString &key, const QString &defaultValue)
{
    const QString names = file + u' ' + section + u' ' + key;
    // A blank section or key is a mistake in the calling code, hence the internal warning; the
    // result is then empty, not the default value.
    if (IsEmptyText(section)) {
        IntWarning(QStringLiteral("no section for readini ") + names);
        return QString();
    }
    if (IsEmptyText(key)) {
        IntWarning(QStringLiteral("no key for readini ") + names);
        return QString();
    }
    QString value;
    if (!IsEmptyText(file)) {
        try {
            // Read with an empty default, so that a missing key and an empty value look alike and
            // both take the caller's default below. After a read error the default is returned
            // too, once the error has been shown.
            value = TIniFile(file).ReadString(section, key, QString());
        } catch (const EIniFileException &e) {
            reportIniException(e, QStringLiteral("readIni()"));
        }
    }
    return value.isEmpty() ? defaultValue : value;
}

QString readIniValue(const QString &file, const QString &section, const QString &key)
{
    return readIni(file, section, key, QString());
}

int readIniInt(const QString &file, const QString &section, const QString &key, int defaultValue)
{
    // The default travels as text through readIni. It stands in for a missing or empty value, not
    // for one that is no number; that text goes to StrToIntSafe as it is.
    return StrToIntSafe(readIni(file, section, key, QString::number(defaultValue)));
}

bool readIniBool(const QString &file, const QString &section, const QString &key, bool defaultValue)
{
    return readIni(file, section, key, defaultValue ? QStringLiteral("1") : QStringLiteral("0")) == u"1";
}

bool writeIniBool(const QString &file, const QString &section, const QString &key, bool value)
{
    return writeIni(file, section, key, value ? QStringLiteral("1") : QStringLiteral("0"), true);
}

int readIniSectionLines(const QString &file, const QString &section, QStringList &list, bool valuesOnly)
{
    if (IsEmptyText(section)) {
        ShowError(QStringLiteral("no section for readini ") + file + u' ' + section);
        return 0;
    }
    if (!IsEmptyText(file)) {
        TIniFile(file).ReadSectionValues(section, list);
        if (valuesOnly)
            StringsValuesOnly(list);
    }
    // With a blank file name nothing is read and the list keeps its content, so the count is that
    // of the entries the caller passed in.
    return int(list.size());
}

void StringsValuesOnly(QStringList &list)
{
    for (QString &line : list)
        line = getTokenRest(line, QStringLiteral("="), 2);
}

int readIniSectionPairs(const QString &file, const QString &section, QStringList &keys, QStringList &values, bool upper)
{
    keys.clear();
    values.clear();
    QStringList lines;
    readIniSectionLines(file, section, lines, false);
    for (const QString &line : std::as_const(lines)) {
        // Only the first "=" separates: "Filter=a=b" gives the key "Filter" and the value "a=b". A
        // line without "=" is a key with an empty value, so both lists stay equally long.
        const qsizetype eq = line.indexOf(u'=');
        keys.append(eq < 0 ? line : line.left(eq));
        values.append(eq < 0 ? QString() : line.mid(eq + 1));
    }
    if (upper)
        StringsUpper(keys);
    return int(lines.size());
}

int readIniSectionSorted(
    const QString &file, const QString &section, QStringList &keys, QStringList &values, bool upper, bool sort)
{
    const int count = readIniSectionPairs(file, section, keys, values, upper);
    if (!sort)
        return count;
    // Keys and values move together, so that each value stays with its key.
    std::vector<qsizetype> order(keys.size());
    // Positions are sorted instead of the keys themselves, and both lists are then rebuilt from
    // them: the keys b, A, c give the order 1, 0, 2. The stable sort leaves keys that differ only
    // in case in their order in the file.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return QString::compare(keys.at(a), keys.at(b), Qt::CaseInsensitive) < 0;
    });
    QStringList sortedKeys;
    QStringList sortedValues;
    for (const qsizetype i : order) {
        sortedKeys.append(keys.at(i));
        sortedValues.append(values.at(i));
    }
    keys = sortedKeys;
    values = sortedValues;
    return count;
}

int readIniSectionValues(const QString &file, const QString &section, QStringList &values, bool numericKeysOnly)
{
    QStringList keys;
    const int count = readIniSectionPairs(file, section, keys, values, false);
    if (numericKeysOnly) {
        for (qsizetype i = 0; i < keys.size(); ++i) {
            // The value is emptied, not removed, so positions and the returned count still cover
            // the whole section: the keys 1, x, 2 give three values, the second one empty.
            if (!strIsNumber(keys.at(i), 0, false, false))
                values[i].clear();
        }
    }
    return count;
}

bool readIniMultiLine(const TCustomIniFile &ini, const QString &section, const QString &key, QString &text)
{
    text = ini.ReadString(section, key, QString());
    if (IsEmptyText(text)) {
        text.clear();
        // The numbering starts at 1 and ends at the first missing or empty entry: with Text#1,
        // Text#2 and Text#4 in the file, Text#4 is not read. A line of blanks does not end it.
        for (int i = 1;; ++i) {
            const QString line = ini.ReadString(section, key + u'#' + QString::number(i), QString());
            if (line.isEmpty())
                break;
            text += line + CRLF;
        }
        // The loop puts a line break after the last line too, which must go. With no lines at all
        // the text is empty and stays so.
        while (text.endsWith(CRLF))
            text.chop(CRLF.size());
    }
    return !IsEmptyText(text);
}
