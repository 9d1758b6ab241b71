#include "host/HostRun.h"

#include "host/HostSession.h"
#include "lib/controls/ovkMemoDialog.h"
#include "lib/dialogs/ReconcileDlg.h"
#include "lib/dialogs/ovkWinIO.h"
#include "lib/editors/ShowExportDialog.h"
#include "lib/editors/ovkMemoEditForm.h"
#include "lib/filters/ovkFilterDialog.h"
#include "lib/foundation/QtTranslation.h"
#include "lib/foundation/ovkContext.h"
#include "lib/macros/CacheHooks.h"
#include "lib/macros/MacroHooks.h"
#include "lib/macros/ovkDLL.h"
#include "lib/runlog/SqlStatistics.h"
#include "lib/selection/LoginDialogs.h"
#include "lib/selection/MatchDlg.h"
#include "platform/core/ControlPictures.h"
#include "platform/core/Exception.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>

namespace {

struct HostArguments {
    QString connectionFile;
    QString plugIn;
    QStringList params;
};

// The arguments, or an error text.
QString parseArguments(const QStringList &Arguments, HostArguments &Parsed)
{
    QCommandLineParser parser;
    const QCommandLineOption connection(
        QStringLiteral("connection"), QStringLiteral("Verbindungsdatei"), QStringLiteral("datei"));
    const QCommandLineOption plugIn(QStringLiteral("plugin"), QStringLiteral("Plug-in"), QStringLiteral("name"));
    parser.addOption(connection);
    parser.addOption(plugIn);
    parser.addPositionalArgument(QStringLiteral("parameter"), QStringLiteral("Parameterzeilen"));
    if (!parser.parse(Arguments))
        return parser.errorText();
    Parsed = { parser.value(connection), parser.value(plugIn), parser.positionalArguments() };
    if (Parsed.connectionFile.isEmpty() || Parsed.plugIn.isEmpty())
        return QStringLiteral("Aufruf: tavek-host --connection DATEI --plugin NAME [PARAMETER...]");
    // The name becomes a file of the plug-in folder: no path, no other characters.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!name.match(Parsed.plugIn).hasMatch())
        return QStringLiteral("Ungültiger Name des Plug-ins: ") + Parsed.plugIn;
    // The plug-in reads its parameter text line by line: the lines after a break would lose their key, so that a
    // condition's second line fell away without a word and the command worked on a wider selection.
    for (const QString &param : Parsed.params)
        if (param.contains(u'\n') || param.contains(u'\r'))
            return QStringLiteral("Der Parameter %1 enthält einen Zeilenumbruch: jede Parameterzeile ist ein eigenes "
                                  "Argument.")
                .arg(param.section(u'=', 0, 0).section(u'\n', 0, 0).section(u'\r', 0, 0).trimmed());
    return QString();
}

QtMessageHandler g_platformMessages = nullptr;

// Without a display no window can be raised: the platform's warning at each progress window tells nothing.
void withoutRaiseWarnings(QtMsgType Type, const QMessageLogContext &Context, const QString &Message)
{
    if (Type == QtWarningMsg && Message == u"This plugin does not support raise()")
        return;
    if (g_platformMessages)
        g_platformMessages(Type, Context, Message);
}

const QString ResultChapter = QStringLiteral("Result");
const QString ResultIdent = QStringLiteral("Message");

// The plug-in's result text is a user parameter of the module named like the plug-in, in capitals.
QString resultModule(const QString &PlugIn)
{
    return PlugIn.toUpper();
}

QStringList resultLines(const QString &Module)
{
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    QStringList lines = GlobalContext->GetParam(Module, ResultChapter, ResultIdent, QString()).split(lineBreak);
    while (!lines.isEmpty() && lines.constLast().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

// With a display the user reads the result in a window as well; a command not carried out is a warning.
void showResult(TovkWinIO &IO, const QStringList &Lines, bool Done)
{
    if (Lines.isEmpty())
        return;
    const QString text = Lines.join(u'\n');
    if (Done)
        IO.Info(text, QString());
    else
        IO.Warn(text, QString());
}

} // namespace

void setHostUnattended(TovkWinIO &IO, QTextStream &Err, bool On)
{
    if (!On) {
        IO.BatchEnd();
        IO.setLogProcedure({});
        return;
    }
    IO.setLogProcedure([&Err](qint32, const QString &, const QString &Message, const QString &, const QString &,
                           const QString &, const QString &) {
        Err << Message << '\n';
        Err.flush();
    });
    IO.BatchStart();
}

bool hostHasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform != u"offscreen" && platform != u"minimal";
}

void installHostProgram()
{
    installGermanQtTranslation();
    installMacroHooks();
    installSqlStatistics();
    installTextDialogs();
    installLookupCacheHooks();
    installReconcileDialog();
    InstallExportDialog();
    InstallMemoEditor();
    installMatchDialog();
    installFilterDialog();
    installLoginDialogs();
}

int hostProgramMain(int argc, char *argv[], const HostProgramRun &Run)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // The name names the configuration folder; the display name titles the message boxes.
    QApplication::setApplicationName(QStringLiteral("tavek"));
    QApplication::setApplicationDisplayName(QStringLiteral("TAVEK"));
    installHostProgram();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return Run(arguments, out, err);
}

int runTavekHost(const QStringList &Arguments, QTextStream &Out, QTextStream &Err)
{
    return runTavekHostAttended(Arguments, Out, Err, hostHasDisplay());
}

int runTavekHostAttended(const QStringList &Arguments, QTextStream &Out, QTextStream &Err, bool Attended)
{
    HostArguments arguments;
    if (const QString error = parseArguments(Arguments, arguments); !error.isEmpty()) {
        Err << error << '\n';
        return HostExitUsage;
    }
    TovkWinIO io;
    // The log-on is told on standard error like the arguments: nothing of the program is up yet.
    setHostUnattended(io, Err, true);
    // The loader goes last: what the host keeps may hold texts of the plug-in, which go with its library.
    TovkDLL loader;
    HostSession session(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation), io);
    if (!session.logOn(arguments.connectionFile, Err))
        return HostExitNoSession;
    // Unattended, nobody can answer a window: the whole run stays so.
    if (Attended)
        setHostUnattended(io, Err, false);
    if (!hostHasDisplay() && !g_platformMessages)
        g_platformMessages = qInstallMessageHandler(withoutRaiseWarnings);

    // The loader's messages name it: a library that cannot be loaded or is refused is told by the plug-in's name.
    loader.setObjectName(arguments.plugIn);
    loader.SetFileName(QStringLiteral("plugins\\") + arguments.plugIn + QStringLiteral(".dll"));
    loader.SetConnection(&session.connection());
    loader.SetAutoClose(false);
    loader.SetParams(arguments.params);
    // Only this call's result is told: a text left from an earlier call goes first, and without that the plug-in
    // is not called, as its result could not be kept.
    const QString module = resultModule(arguments.plugIn);
    bool cleared = false;
    bool done = false;
    bool told = false;
    try {
        GlobalContext->SetParam(module, ResultChapter, ResultIdent, QString());
        cleared = true;
        done = loader.Execute();
    } catch (const Exception &E) {
        Err << E.message() << '\n';
        told = true;
    }
    // What the plug-in wrote is kept only when the log-off can commit it.
    if (!session.logOff()) {
        done = false;
        told = true;
    }
    const QStringList result = cleared ? resultLines(module) : QStringList();
    // The lines carry texts of records and files to a terminal, which must not obey what they hold.
    for (const QString &line : loader.Output() + result)
        Out << withControlPictures(line) << '\n';
    Out.flush();
    if (Attended)
        showResult(io, result, done);
    // A plug-in that answers false without a line or a result text (an unknown command) is no failure without a word.
    if (!done && !told && result.isEmpty() && loader.Output().isEmpty()) {
        const QString notDone = QStringLiteral("Das Plug-in %1 hat den Aufruf nicht ausgeführt.").arg(arguments.plugIn);
        Err << notDone << '\n';
        Err.flush();
        if (Attended)
            io.Warn(notDone, QString());
    }
    return done ? HostExitOk : HostExitPlugInFailed;
}
