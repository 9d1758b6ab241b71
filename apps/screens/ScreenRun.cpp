/*
 * Checks the arguments, makes the picture folder, logs on once and then runs the list entries in
 * that single session before it writes the gallery. Problems up to the log-on end the run with an
 * exit code of their own; after that, an entry that fails is noted and the next one still gets its
 * turn.
 */
#include "apps/screens/ScreenRun.h"

#include "apps/screens/Gallery.h"
#include "apps/screens/ScreenList.h"
#include "apps/screens/ScreenShot.h"
#include "host/HostRun.h"
#include "host/HostSession.h"
#include "lib/dialogs/ovkWinIO.h"
#include "platform/core/Exception.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

struct ScreensArguments {
    QString connectionFile;
    QString folder;
    // The host's configuration folder (config.ini with the log-in, settings.ini with the user's rights); empty: a
    // fresh one.
    QString config;
};

// The arguments, or an error text.
QString parseArguments(const QStringList &Arguments, ScreensArguments &Parsed)
{
    QCommandLineParser parser;
    const QCommandLineOption connection(
        QStringLiteral("connection"), QStringLiteral("Verbindungsdatei"), QStringLiteral("datei"));
    const QCommandLineOption config(
        QStringLiteral("config"), QStringLiteral("Konfigurationsordner des Programms"), QStringLiteral("ordner"));
    parser.addOption(connection);
    parser.addOption(config);
    parser.addPositionalArgument(QStringLiteral("ordner"), QStringLiteral("Ordner der Bilder"));
    if (!parser.parse(Arguments))
        return parser.errorText();
    const QStringList positional = parser.positionalArguments();
    // An option given without a usable value and a wrong number of folders both end in the usage
    // text. The positional list leaves out the program name, so exactly one entry is the picture
    // folder.
    if (parser.value(connection).isEmpty() || positional.size() != 1)
        return QStringLiteral("Aufruf: tavek-screens --connection DATEI [--config ORDNER] ORDNER");
    Parsed = { parser.value(connection), positional.constFirst(), parser.value(config) };
    return QString();
}

// Takes the picture of each window; the names of those that gave none.
QStringList renderAll(const QString &Folder, QTextStream &Err)
{
    QStringList missing;
    for (const ScreenEntry &entry : screenEntries()) {
        // A fresh object for each entry starts with taken() false, so an entry that returns early
        // or throws before its picture counts as missing. One that throws after its picture is
        // reported but not counted.
        ScreenShot shot(Folder, entry.name);
        try {
            entry.open(shot);
        } catch (const Exception &E) {
            Err << entry.name << ": " << E.message() << '\n';
        }
        if (!shot.taken())
            missing << entry.name;
    }
    return missing;
}

} // namespace

int runScreens(const QStringList &Arguments, QTextStream &Err)
{
    ScreensArguments arguments;
    if (const QString error = parseArguments(Arguments, arguments); !error.isEmpty()) {
        Err << error << '\n';
        return ScreensExitUsage;
    }
    if (!QDir().mkpath(arguments.folder)) {
        Err << QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(arguments.folder) << '\n';
        return ScreensExitUsage;
    }
    // Declared before the session, so it is destroyed after it: the folder is deleted only once
    // the session that uses it is gone.
    const QTemporaryDir freshConfig;
    TovkWinIO io;
    HostSession session(arguments.config.isEmpty() ? freshConfig.path() : arguments.config, io);
    // Nobody answers the log-on's messages: they go to Err like its errors.
    setHostUnattended(io, Err, true);
    const bool loggedOn = session.logOn(arguments.connectionFile, Err);
    // Switched off before the result is checked, so that a failed log-on leaves it off too.
    setHostUnattended(io, Err, false);
    if (!loggedOn)
        return ScreensExitNoSession;

    const QStringList missing = renderAll(arguments.folder, Err);
    if (!writeGallery(arguments.folder, screenEntries()))
        Err << QStringLiteral("Die Übersicht index.html kann nicht geschrieben werden.") << '\n';
    if (!missing.isEmpty())
        Err << QStringLiteral("Kein Bild von: ") << missing.join(QStringLiteral(", ")) << '\n';
    // The exit code speaks for the pictures alone; a page that could not be written is only
    // reported.
    return missing.isEmpty() ? ScreensExitOk : ScreensExitMissing;
}
