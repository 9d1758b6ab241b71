/*
 * Serves the context calls of the plug-ins from three ini files and a few tables in memory.
 * Configuration and settings are only read here, while the user's parameters are also written.
 * Text parameters take a route of their own: a text is split into lines, quoted and written in one
 * go, and reading puts it together again, so the writing, reading and deleting helpers must agree
 * on the key names. Global parameters, rights and event handlers live in the object and end with
 * it. The calls this host does not offer return empty answers.
 */
#include "host/ProgramHost.h"

#include "lib/foundation/RightsLetters.h"
#include "lib/grid/GridLayoutValues.h"
#include "platform/core/Exception.h"
#include "platform/core/LineBreak.h"
#include "platform/core/SystemCase.h"
#include "platform/ini/ovkIniFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

namespace {

// A copy with its own storage: a plug-in may hand over texts of its own literals, which go with the plug-in.
QString kept(const QString &AText)
{
    // The constructor that takes a pointer and a length copies the characters. A plain QString
    // copy would share the buffer, which for a literal lies in the plug-in's own memory and is
    // gone once that is unloaded.
    return QString(AText.constData(), AText.size());
}

// Builds the section name shared by settings.ini and params.ini: "Rechte" and "ADMIN" give
// [Rechte.ADMIN].
QString sectionOf(const QString &AModule, const QString &AChapter)
{
    return AModule + u'.' + AChapter;
}

// An ini line holds no line break: a text of several lines is kept as the keys Ident#1, Ident#2, ... instead.
QString lineKey(const QString &AIdent, int ANumber)
{
    return AIdent + u'#' + QString::number(ANumber);
}

// Removes both forms a text can have, the plain key and the numbered ones. The numbered loop ends
// at the first number that is missing, so the numbers must run from 1 without a gap.
void deleteText(TCustomIniFile &AIni, const QString &ASection, const QString &AIdent)
{
    AIni.DeleteKey(ASection, AIdent);
    for (int i = 1; AIni.ValueExists(ASection, lineKey(AIdent, i)); ++i)
        AIni.DeleteKey(ASection, lineKey(AIdent, i));
}

void writeText(TCustomIniFile &AIni, const QString &ASection, const QString &AIdent, const QString &AValue)
{
    // The old text goes first in both forms. Without this, three lines replaced by two would leave
    // Ident#3 to be read as part of the new text, and an old plain key would hide new numbered
    // ones, since readText looks for it first.
    deleteText(AIni, ASection, AIdent);
    // The pair stands first in the pattern so that it counts as one break: "A\r\nB" gives two
    // lines. With the single characters first it would give three, the middle one empty.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // An empty value splits into one empty line and is stored under the plain key, so it stays
    // different from a missing parameter. "A\n" gives two lines, the second empty, and its final
    // break survives.
    const QStringList lines = AValue.split(lineBreak);
    // An ini line drops the blanks at its ends (the indented lines of a result text): such a line goes in quotes.
    if (lines.size() == 1) {
        AIni.WriteString(ASection, AIdent, layoutQuoted(AValue));
        return;
    }
    for (int i = 0; i < lines.size(); ++i)
        AIni.WriteString(ASection, lineKey(AIdent, i + 1), layoutQuoted(lines.at(i)));
}

QString readLine(const TIniFile &AIni, const QString &ASection, const QString &AKey)
{
    return layoutUnquoted(AIni.ReadString(ASection, AKey, QString()));
}

// The plain key wins over the numbered ones, and the default comes back only when neither form
// exists. Line breaks are not kept as they were: whichever kind was written, the lines are joined
// with CRLF.
QString readText(const TIniFile &AIni, const QString &ASection, const QString &AIdent, const QString &ADefault)
{
    if (AIni.ValueExists(ASection, AIdent))
        return readLine(AIni, ASection, AIdent);
    if (!AIni.ValueExists(ASection, lineKey(AIdent, 1)))
        return ADefault;
    QStringList lines;
    // The existence of the key ends the loop, not an empty value, so empty lines inside a text are
    // kept.
    for (int i = 1; AIni.ValueExists(ASection, lineKey(AIdent, i)); ++i)
        lines << readLine(AIni, ASection, lineKey(AIdent, i));
    return lines.join(CRLF);
}

// A write the file refuses (a full disk, a folder in its place) reaches the plug-in as the framework's exception,
// which its commands catch and report; the file's own kind passed them and ended the program.
template <typename Write> void written(const Write &AWrite)
{
    // Only the ini file's own exception is translated; any other exception from the write passes
    // through unchanged.
    try {
        AWrite();
    } catch (const EIniFileException &E) {
        throw EovkException(QStringLiteral("Die Benutzerparameter konnten nicht gespeichert werden: ") + E.message());
    }
}

// A text of several lines is several keys: they reach the file in one write, so that a write the disk refuses half
// way leaves the old text whole instead of the first lines of the new one.
template <typename Change> void writtenAtOnce(const QString &AFileName, const Change &AChange)
{
    // The change runs on a copy of the file in memory, not on m_params. UpdateFile is the one step
    // that touches the disk, and it stays inside written() so that its failure is translated too.
    written([&] {
        TMemIniFile ini(AFileName);
        QStringList before, after;
        // The content before and after is compared, so that deleting a missing key or storing the
        // same text again writes nothing.
        ini.GetStrings(before);
        AChange(ini);
        ini.GetStrings(after);
        if (after != before)
            ini.UpdateFile();
    });
}

// The separator keeps the pairs apart: 1 and 23 give "1/23", 12 and 3 give "12/3".
QString rightsKey(quint16 A, quint16 B)
{
    return QString::number(A) + u'/' + QString::number(B);
}

} // namespace

ProgramHost::ProgramHost(const QString &AConfigFolder)
{
    // The folder has to exist before a file in it can be written. mkpath also creates missing
    // parents and accepts a folder that is already there.
    QDir().mkpath(AConfigFolder);
    m_config = std::make_unique<TIniFile>(AConfigFolder + QStringLiteral("/config.ini"));
    m_settings = std::make_unique<TIniFile>(AConfigFolder + QStringLiteral("/settings.ini"));
    m_params = std::make_unique<TIniFile>(AConfigFolder + QStringLiteral("/params.ini"));
}

// Defined here because the header only forward-declares TIniFile, and the unique_ptr members need
// the complete type to delete it.
ProgramHost::~ProgramHost() = default;

// --- Global parameters -------------------------------------------------------------------------------------------

QString ProgramHost::GloParam(const QString &AName, const QString &ADefault)
{
    // Names are compared without regard to case: reading and writing must both pass them through
    // strUpperSys, or a stored value would not be found.
    return m_gloParams.value(strUpperSys(AName), ADefault);
}

// A missing name yields a null text, which fails to convert just as "abc" or the too large
// "3000000000" does; each gives ADefault. Blanks around the number are allowed.
qint32 ProgramHost::GloParamInt(const QString &AName, qint32 ADefault)
{
    bool ok = false;
    const qint32 value = GloParam(AName, QString()).trimmed().toInt(&ok);
    return ok ? value : ADefault;
}

// Goes through the number, so "5" is true and "0" is false, while a word such as "true" is no
// number and gives the default.
bool ProgramHost::GloParamBool(const QString &AName, bool ADefault)
{
    return GloParamInt(AName, ADefault ? 1 : 0) != 0;
}

void ProgramHost::SetGloParam(const QString &AName, const QString &AValue)
{
    m_gloParams.insert(strUpperSys(AName), kept(AValue));
}

void ProgramHost::SetGloParamInt(const QString &AName, qint32 AValue)
{
    SetGloParam(AName, QString::number(AValue));
}

void ProgramHost::SetGloParamBool(const QString &AName, bool AValue)
{
    SetGloParam(AName, AValue ? QStringLiteral("1") : QStringLiteral("0"));
}

// --- Settings and user parameters --------------------------------------------------------------------------------

QString ProgramHost::Setting(
    const QString &AModule, const QString &AChapter, const QString &AIdent, const QString &ADefault)
{
    // The text comes back as the ini file reads it, without the unquoting and joining that
    // GetParam does for parameters.
    return m_settings->ReadString(sectionOf(AModule, AChapter), AIdent, ADefault);
}

qint32 ProgramHost::SettingInt(const QString &AModule, const QString &AChapter, const QString &AIdent, qint32 ADefault)
{
    return m_settings->ReadInteger(sectionOf(AModule, AChapter), AIdent, ADefault);
}

bool ProgramHost::SettingBool(const QString &AModule, const QString &AChapter, const QString &AIdent, bool ADefault)
{
    return m_settings->ReadBool(sectionOf(AModule, AChapter), AIdent, ADefault);
}

void ProgramHost::DeleteParam(const QString &AModule, const QString &AChapter, const QString &AIdent)
{
    writtenAtOnce(
        m_params->FileName(), [&](TCustomIniFile &AIni) { deleteText(AIni, sectionOf(AModule, AChapter), AIdent); });
}

QString ProgramHost::GetParam(
    const QString &AModule, const QString &AChapter, const QString &AIdent, const QString &ADefault)
{
    return readText(*m_params, sectionOf(AModule, AChapter), AIdent, ADefault);
}

// Looks at the plain key only: a parameter stored as several lines has no such key and gives the
// default.
qint32 ProgramHost::GetParamInt(const QString &AModule, const QString &AChapter, const QString &AIdent, qint32 ADefault)
{
    return m_params->ReadInteger(sectionOf(AModule, AChapter), AIdent, ADefault);
}

bool ProgramHost::GetParamBool(const QString &AModule, const QString &AChapter, const QString &AIdent, bool ADefault)
{
    return m_params->ReadBool(sectionOf(AModule, AChapter), AIdent, ADefault);
}

void ProgramHost::SetParam(
    const QString &AModule, const QString &AChapter, const QString &AIdent, const QString &AValue)
{
    writtenAtOnce(m_params->FileName(),
        [&](TCustomIniFile &AIni) { writeText(AIni, kept(sectionOf(AModule, AChapter)), kept(AIdent), kept(AValue)); });
}

// One number is one key and one write, so the file need not be loaded as a whole. Numbered keys
// left from an earlier text stay, but readText prefers the plain key.
void ProgramHost::SetParamInt(const QString &AModule, const QString &AChapter, const QString &AIdent, qint32 AValue)
{
    written([&] { m_params->WriteInteger(kept(sectionOf(AModule, AChapter)), kept(AIdent), AValue); });
}

void ProgramHost::SetParamBool(const QString &AModule, const QString &AChapter, const QString &AIdent, bool AValue)
{
    written([&] { m_params->WriteBool(kept(sectionOf(AModule, AChapter)), kept(AIdent), AValue); });
}

// --- Rights ------------------------------------------------------------------------------------------------------

quint32 ProgramHost::GetFB(quint16 AType, quint16 AAccess)
{
    // A pair that was not set answers 0, a mask without any right.
    return m_fb.value(rightsKey(AType, AAccess), 0);
}

void ProgramHost::SetFB(quint32 AFB, quint16 AType, quint16 AAccess)
{
    m_fb.insert(rightsKey(AType, AAccess), AFB);
}

QString ProgramHost::GetFBShort(quint32 FB)
{
    // The cast keeps the bits: a mask with all 32 bits set arrives as -1.
    return FBToCode(qint32(FB), true);
}

QString ProgramHost::GetFBLong(quint32 FB)
{
    return FBToCode(qint32(FB), false);
}

QString ProgramHost::GetFBShortEx(quint32 FB, const QString &Sep)
{
    return joinedLetters(GetFBShort(FB), Sep);
}

QString ProgramHost::GetFBLongEx(quint32 FB, const QString &Sep)
{
    return joinedLetters(GetFBLong(FB), Sep);
}

TovkZBList ProgramHost::GetZB(quint16 ALevel, quint16 AAccess)
{
    // A pair that was not set answers an empty list.
    return m_zb.value(rightsKey(ALevel, AAccess));
}

void ProgramHost::SetZB(const TovkZBList &AZB, quint16 ALevel, quint16 AAccess)
{
    m_zb.insert(rightsKey(ALevel, AAccess), AZB);
}

// --- Configuration -----------------------------------------------------------------------------------------------

QString ProgramHost::GetConfig(const QString &AChapter, const QString &AIdent, const QString &ADefault)
{
    return m_config->ReadString(AChapter, AIdent, ADefault);
}

bool ProgramHost::GetConfigBool(const QString &AChapter, const QString &AIdent, bool ADefault)
{
    return m_config->ReadBool(AChapter, AIdent, ADefault);
}

qint32 ProgramHost::GetConfigInt(const QString &AChapter, const QString &AIdent, qint32 ADefault)
{
    return m_config->ReadInteger(AChapter, AIdent, ADefault);
}

bool ProgramHost::ConfigExists(const QString &AChapter, const QString &AIdent)
{
    return m_config->ValueExists(AChapter, AIdent);
}

qint32 ProgramHost::ConfigExistsEx(const QString &AChapter, const QString &AIdent)
{
    // Here 0 means found, the reverse of testing the result of ConfigExists as a condition.
    return ConfigExists(AChapter, AIdent) ? 0 : -1;
}

void ProgramHost::FlushConfig(const QString &)
{
    // Every read goes to the file: there is nothing kept to flush.
}

qint32 ProgramHost::GetConfigEx(const QString &AChapter, const QString &AIdent, QString &AValue)
{
    // On -1 the caller's variable keeps what it held; the next two methods follow the same rule.
    if (!ConfigExists(AChapter, AIdent))
        return -1;
    AValue = GetConfig(AChapter, AIdent, QString());
    return 0;
}

qint32 ProgramHost::GetConfigExBool(const QString &AChapter, const QString &AIdent, bool &AValue)
{
    if (!ConfigExists(AChapter, AIdent))
        return -1;
    // The caller's own value serves as the default of the read.
    AValue = GetConfigBool(AChapter, AIdent, AValue);
    return 0;
}

qint32 ProgramHost::GetConfigExInt(const QString &AChapter, const QString &AIdent, qint32 &AValue)
{
    if (!ConfigExists(AChapter, AIdent))
        return -1;
    AValue = GetConfigInt(AChapter, AIdent, AValue);
    return 0;
}

qint32 ProgramHost::GetConfigExID(const QString &AChapter, const QString &AIdent, QString &AID)
{
    // Chapter "Login" is looked up in [Login.ID]; the rest, including the untouched AID on -1, is
    // GetConfigEx.
    return GetConfigEx(AChapter + QStringLiteral(".ID"), AIdent, AID);
}

QString ProgramHost::GetConfigID(const QString &AChapter, const QString &AIdent)
{
    return GetConfig(AChapter + QStringLiteral(".ID"), AIdent, QString());
}

// --- Events, log and what this host does not offer --------------------------------------------------------------

void ProgramHost::RegisterEventHandler(const TovkContextEvent &AProc)
{
    // A handler is kept once however often it registers, so one call of UnregisterEventHandler is
    // enough to remove it.
    if (!m_eventHandlers.contains(AProc))
        m_eventHandlers.append(AProc);
}

void ProgramHost::UnregisterEventHandler(const TovkContextEvent &AProc)
{
    m_eventHandlers.removeAll(AProc);
}

void ProgramHost::Log(qint32 Level, const QString &Code, const QString &Bez, const QString &Info1, const QString &Info2,
    const QString &Info3, const QString &Info4, qint32, qint32, qint32, qint32, const QString &, const QString &,
    const QString &, const QString &)
{
    // The stream is local and flushes when it is destroyed, so the line is out when the call
    // returns. Empty infos are skipped: level 2, code "X", text "T" and the infos "a", "", "b", ""
    // give "2 X: T | a | b". The counts and references are not written.
    QTextStream err(stderr);
    err << Level << ' ' << Code << ": " << Bez;
    for (const QString &info : { Info1, Info2, Info3, Info4 })
        if (!info.isEmpty())
            err << " | " << info;
    err << '\n';
}

void ProgramHost::ExecDocument(qint32) { }

void ProgramHost::ExecDocument(const QString &) { }

QString ProgramHost::CallObjekt(const QString &, const QString &)
{
    return QString();
}

QString ProgramHost::CallObjektCode(const QString &, const QString &)
{
    return QString();
}

InterfacePtr<IovkLookupResult> ProgramHost::KatLookup(const QString &, qint32, qint32, const QString &)
{
    // An empty pointer, not a result without rows: the caller has to test it before use.
    return {};
}

InterfacePtr<IovkLookupResult> ProgramHost::KatLookup(const QString &, qint32, const QString &, const QString &)
{
    return {};
}

InterfacePtr<IovkLookupResult> ProgramHost::Lookup(const QString &, const QString &, const QString &, const QString &)
{
    return {};
}

void ProgramHost::ExceptionNotify(const CrashExceptionRecord &, bool &) { }

void ProgramHost::ExceptionActionNotify(const CrashExceptionRecord &, qint32, bool &) { }
