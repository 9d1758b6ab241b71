/*
 * Keeps the export settings as text parameters, one key per setting, and rebuilds them on loading.
 * The helpers read and write fix the module and chapter, so loading and saving meet on the key
 * name alone: a key renamed on one side loses its stored value. The file and cell format switch of
 * the last run are loaded and saved apart from the standard.
 */
#include "lib/editors/ExportStandard.h"

#include "lib/foundation/qzvTextPos.h"
#include "lib/macros/UserParams.h"

namespace {

const QString Module = QStringLiteral("Formulare");
const QString Chapter = QStringLiteral("Export");

QString read(const QString &ident, const QString &fallback)
{
    return getUserParam(Module, Chapter, ident, fallback);
}

void write(const QString &ident, const QString &value)
{
    setUserParam(Module, Chapter, ident, value);
}

bool readSwitch(const QString &ident, bool fallback)
{
    const QString value = read(ident, fallback ? QStringLiteral("on") : QStringLiteral("off")).trimmed();
    // The standard's switches are stored as on or off, the cell format switch as 1 or 0, so both
    // spellings are tested. The fallback goes through the same test as a word: true becomes on and
    // gives true.
    return value.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0 || StrToBool01(value);
}

QString switchText(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

} // namespace

ExportStandard LoadExportStandard()
{
    const ExportStandard factory;
    ExportStandard standard;
    bool ok = false;
    const int mode = read(QStringLiteral("LastMode"), QString::number(factory.mode)).trimmed().toInt(&ok);
    // A stored 3 with blanks around it gives 3; empty or non-numeric text gives the factory mode.
    standard.mode = ok ? mode : factory.mode;
    // The separators and the qualifier are not trimmed, unlike the mode, since a blank or tab can
    // be the value itself.
    standard.fieldSep = read(QStringLiteral("TrennFeld"), factory.fieldSep);
    standard.recordSep = read(QStringLiteral("TrennSatz"), factory.recordSep);
    standard.decimalSep = read(QStringLiteral("TrennDeci"), factory.decimalSep);
    standard.textQualifier = read(QStringLiteral("TrennText"), factory.textQualifier);
    // Not factory.caption, which is false: without a stored key the caption line is to be on.
    standard.caption = readSwitch(QStringLiteral("Caption"), true);
    standard.textFormat = read(QStringLiteral("Textformat"), factory.textFormat);
    standard.memoLen = read(QStringLiteral("Memolen"), factory.memoLen);
    standard.append = readSwitch(QStringLiteral("FileAppend"), factory.append);
    standard.protocol = readSwitch(QStringLiteral("FileProt"), factory.protocol);
    standard.clipboard = readSwitch(QStringLiteral("Clipboard"), factory.clipboard);
    return standard;
}

void SaveExportStandard(const ExportStandard &standard)
{
    write(QStringLiteral("LastMode"), QString::number(standard.mode));
    write(QStringLiteral("TrennFeld"), standard.fieldSep);
    write(QStringLiteral("TrennSatz"), standard.recordSep);
    write(QStringLiteral("TrennDeci"), standard.decimalSep);
    write(QStringLiteral("TrennText"), standard.textQualifier);
    write(QStringLiteral("Caption"), switchText(standard.caption));
    write(QStringLiteral("Textformat"), standard.textFormat);
    write(QStringLiteral("Memolen"), standard.memoLen);
    write(QStringLiteral("FileAppend"), switchText(standard.append));
    write(QStringLiteral("FileProt"), switchText(standard.protocol));
    write(QStringLiteral("Clipboard"), switchText(standard.clipboard));
}

QString LoadExportLastFile()
{
    return read(QStringLiteral("LastFile"), QString()).trimmed();
}

bool LoadExportCellFormats()
{
    return readSwitch(QStringLiteral("ExcelNativeFormat"), true);
}

void SaveExportLastRun(const QString &fileName, bool cellFormats)
{
    write(QStringLiteral("LastFile"), fileName);
    // LoadExportCellFormats reads this back through the StrToBool01 part of readSwitch.
    write(QStringLiteral("ExcelNativeFormat"), cellFormats ? QStringLiteral("1") : QStringLiteral("0"));
}
