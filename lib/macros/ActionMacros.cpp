/*
 * Carries out action macros and returns the text that replaces them. actionMacroValue decides
 * whether the macro may act at all, runAction handles plug-ins, host objects, documents and
 * waiting, and hands the remaining names to runFileAction. The result is "--" or, for readini, the
 * value read, and is marked as SQL or data accordingly.
 */
#include "lib/macros/ActionMacros.h"

#include "lib/foundation/KeyValueText.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvFileOps.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/macros/ActionOptions.h"
#include "lib/macros/MacroOptions.h"
#include "lib/macros/PluginCalls.h"

namespace {

const QString sqlComment = QStringLiteral("--");

bool isName(const QString &Name, const char *Macro)
{
    return Name.compare(QLatin1String(Macro), Qt::CaseInsensitive) == 0;
}

// Split at every comma, items trimmed, empty items skipped.
QStringList parameterLines(const QString &Options)
{
    QStringList lines;
    for (const QString &item : positionalOptions(Options)) {
        if (!item.isEmpty())
            lines << item;
    }
    return lines;
}

void openDocument(const QStringList &Lines)
{
    if (!GlobalContext)
        return;
    const QString sid = StringsGetValue(Lines, QStringLiteral("sid"));
    const QString kurzb = StringsGetValue(Lines, QStringLiteral("kurzb"));
    // sid takes precedence; kurzb is used only when sid is empty, and is converted to a number as
    // well. With neither, nothing is opened.
    if (!IsEmptyID(sid))
        GlobalContext->ExecDocument(StrToIntSafe(sid));
    else if (!IsEmptyText(kurzb))
        GlobalContext->ExecDocument(StrToIntSafe(kurzb));
}

// The file actions, with their options expanded first. Their value: "--", or for readini the value read.
QString runFileAction(const QString &Name, const QString &Options)
{
    if (isName(Name, "filedelete")) {
        // The whole option text is the file name.
        QString file = Options;
        // The expansion changes its argument in place, hence the copy. As the text is not split, a
        // comma in a file name such as "a,b.txt" survives.
        FileDelete(expandActionOptions(file).trimmed());
        return sqlComment;
    }
    // Below, value(n) gives an empty string for an argument left out, so a short list is never
    // read past its end.
    const QStringList o = expandedActionArguments(Options);
    if (isName(Name, "shellopen"))
        ShellOpenIn(nullptr, o.value(0), o.value(1), o.value(2));
    else if (isName(Name, "filecopy"))
        FileCopy(o.value(0), o.value(1), o.value(2).startsWith(u'1'));
    else if (isName(Name, "readini"))
        return readIni(o.value(0), o.value(1), o.value(2), o.value(3));
    else if (isName(Name, "writeini"))
        writeIni(o.value(0), o.value(1), o.value(2), o.value(3), true);
    else if (isName(Name, "execAndWait"))
        RunProcessAndWait(o.value(0), o.value(1), SW_SHOWNORMAL);
    // Also reached by a name that matches no branch above.
    return sqlComment;
}

QString runAction(const QString &Name, const QString &Options)
{
    if (isName(Name, "exec_plugin")) {
        QStringList lines = parameterLines(Options);
        execPlugin(lines, false);
    } else if (isName(Name, "exec_s31")) {
        QStringList lines = parameterLines(Options);
        execHostObject(lines, false);
    } else if (isName(Name, "exec_s17")) {
        openDocument(parameterLines(Options));
    } else if (isName(Name, "wait")) {
        DelayMs(StrToIntSafe(Options.trimmed()));
    } else if (isName(Name, "wait_for_file")) {
        const QStringList o = positionalOptions(Options);
        WaitForFileAccess(StrToIntSafe(o.value(0)), o.value(1));
    } else {
        return runFileAction(Name, Options);
    }
    return sqlComment;
}

} // namespace

std::optional<MacroValue> actionMacroValue(const QString &Name, const QString &Options, bool Execute)
{
    if (!isActionMacroName(Name))
        return std::nullopt;
    // Must stand before the test of Execute, since this macro gives its comment mark in either
    // case.
    if (isName(Name, "exec_s30"))
        return MacroValue { sqlComment };
    // An empty value, not nullopt: the name is known, but nothing was run.
    if (!Execute)
        return MacroValue {};
    // The action happens here, once per call, so asking twice for the same macro would run it
    // twice.
    const QString value = runAction(Name, Options);
    // A value read from a file is data; the comment that ends the line is SQL.
    return MacroValue { value, isName(Name, "readini") ? MacroValueKind::Data : MacroValueKind::Sql };
}
