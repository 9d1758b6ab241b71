/*
 * Starts a plug-in library or the host object S.31 from "name=value" lines. Both entry points
 * expand the macros in the caller's list and change that list in place. execPlugin then decodes
 * hex values, finds the library file and loads it through runLibrary, while execHostObject packs
 * the lines into call parameters for the global context.
 */
#include "lib/macros/PluginCalls.h"

#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/HexText.h"
#include "lib/foundation/KeyValueText.h"
#include "lib/foundation/ovkCallParams.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvFiles.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/macros/PluginFolder.h"
#include "lib/macros/ovkDLL.h"
#include "lib/source/DataRequestHooks.h"
#include "lib/source/TextDialogs.h"
#include "platform/core/LineBreak.h"

namespace {

// The lines joined, expanded as a data request expands its statement (no action acts) but with values as they are,
// and split again.
QStringList expandedLines(const QStringList &Lines)
{
    QString text = Lines.join(CRLF);
    // With no expander installed the lines keep their macros.
    if (const auto &expand = dataRequestHooks().expandParameterLines)
        text = expand(text);
    QStringList lines = strTextToLines(text);
    // Only empty lines at the end are dropped; those in between stay.
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// "$key=414243" becomes "key=ABC": values with commas or line breaks travel hex-coded.
void decodeHexLines(QStringList &Lines)
{
    for (QString &line : Lines) {
        if (!line.startsWith(u'$'))
            continue;
        // The first "=" separates, so later ones belong to the value; a line without one becomes
        // "key=" with nothing after it.
        const qsizetype eq = line.indexOf(u'=');
        QString key = (eq < 0 ? line : line.left(eq)).trimmed();
        while (key.startsWith(u'$'))
            key.remove(0, 1);
        line = key + u'=' + HexToStr(eq < 0 ? QString() : line.mid(eq + 1).trimmed());
    }
}

void removeLinesStartingWith(QStringList &Lines, const QString &Start)
{
    Lines.removeIf([&Start](const QString &line) { return line.startsWith(Start, Qt::CaseInsensitive); });
}

bool runLibrary(const QString &FileName, const QStringList &Lines)
{
    TovkDLL loader;
    // An Exception while loading or running is shown and becomes false, so it does not reach the
    // caller of execPlugin.
    try {
        loader.SetConnection(GetDefaultConnection());
        loader.SetFileName(FileName);
        loader.SetParams(Lines);
        return loader.Execute();
    } catch (const Exception &e) {
        ShowException(e, nullptr, QStringLiteral("execPlugin()"));
        return false;
    }
}

} // namespace

bool execPlugin(QStringList &Lines, bool Batch)
{
    Lines = expandedLines(Lines);
    // Decoding has to follow the expansion: a "::" in a decoded value is then not taken for a
    // macro, and a decoded line break does not split its line.
    decodeHexLines(Lines);
    // Read before the plugin_name line is removed below.
    const QString fileName = StringsGetValue(Lines, QStringLiteral("plugin_name"));
    const QString path = pluginFileName(fileName);
    // A blank name is checked as an empty path instead of the path pluginFileName makes of it.
    if (!CheckFileExists(IsEmptyText(fileName) ? QString() : path))
        return false;
    removeLinesStartingWith(Lines, QStringLiteral("exec_object="));
    removeLinesStartingWith(Lines, QStringLiteral("plugin_name="));
    if (Batch)
        Lines << QStringLiteral("exec_batch=1");
    // An empty file is not loaded; its name and the finished parameters are shown instead, and the
    // result is false.
    if (FileSizeOf(path) == 0) {
        ShowMemoDialog(QStringLiteral("Exec_Plugin"), fileName + CRLF + CRLF + Lines.join(CRLF), false, 0, 0);
        return false;
    }
    return runLibrary(fileName, Lines);
}

int execHostObject(QStringList &Lines, bool Batch)
{
    TovkCallParams params;
    InitCallParamsModal(GetDefaultConnection(), nullptr, params);
    // Added before the expansion, exec_batch after it. Lines starting with "$" stay hex-coded
    // here, unlike in execPlugin.
    Lines << QStringLiteral("exec_from_object=1");
    Lines = expandedLines(Lines);
    if (Batch)
        Lines << QStringLiteral("exec_batch=1");
    params.sParams = Lines.join(CRLF);
    params.sObjectCode = QStringLiteral("S.31");
    params.sModus = QStringLiteral("0");
    if (GlobalContext)
        GlobalContext->CallObjekt(QString::fromLatin1(HostObjectS31Library), CallParamsToText(params));
    // The result is 0 in every case and says nothing about the call.
    return 0;
}
