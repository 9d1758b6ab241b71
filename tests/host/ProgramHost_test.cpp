// The program host keeps configuration, settings and user parameters in ini files of its folder: what it writes
// is in the file for the next run, what it reads comes from the files as a person or the installer wrote them.
#include "host/ProgramHost.h"

#include "platform/core/Exception.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(ProgramHost, UserParametersAreWrittenToTheFolderAndReadInTheNextRun)
{
    QTemporaryDir dir;
    {
        const InterfacePtr<ProgramHost> host(new ProgramHost(dir.path()));
        host->SetParam(
            QStringLiteral("Import"), QStringLiteral("Letzte"), QStringLiteral("Datei"), QStringLiteral("a.txt"));
        host->SetParamInt(QStringLiteral("Import"), QStringLiteral("Letzte"), QStringLiteral("Zahl"), 7);
        host->SetParamBool(QStringLiteral("Import"), QStringLiteral("Letzte"), QStringLiteral("Ja"), true);
        host->SetParam(QStringLiteral("Import"), QStringLiteral("Letzte"), QStringLiteral("Weg"), QStringLiteral("x"));
        host->DeleteParam(QStringLiteral("Import"), QStringLiteral("Letzte"), QStringLiteral("Weg"));
    }
    EXPECT_TRUE(fileText(dir.filePath(QStringLiteral("params.ini"))).contains(QStringLiteral("[Import.Letzte]")));
    const InterfacePtr<ProgramHost> next(new ProgramHost(dir.path()));
    EXPECT_EQ(next->GetParam(QStringLiteral("import"), QStringLiteral("letzte"), QStringLiteral("DATEI"), QString()),
        "a.txt");
    EXPECT_EQ(next->GetParamInt(QStringLiteral("Import"), QStringLiteral("Letzte"), QStringLiteral("Zahl"), 0), 7);
    EXPECT_TRUE(next->GetParamBool(QStringLiteral("Import"), QStringLiteral("Letzte"), QStringLiteral("Ja"), false));
    EXPECT_EQ(
        next->GetParam(QStringLiteral("Import"), QStringLiteral("Letzte"), QStringLiteral("Weg"), QStringLiteral("-")),
        "-");
}

// A plug-in's result text has several lines; an ini line holds none, so they go one per numbered key.
TEST(ProgramHost, AUserParameterOfSeveralLinesComesBackWhole)
{
    QTemporaryDir dir;
    const QString module = QStringLiteral("VORLIN"), chapter = QStringLiteral("Result"),
                  ident = QStringLiteral("Message");
    {
        const InterfacePtr<ProgramHost> host(new ProgramHost(dir.path()));
        host->SetParam(module, chapter, ident, QStringLiteral("eins\r\n\r\ndrei\nvier"));
    }
    EXPECT_TRUE(fileText(dir.filePath(QStringLiteral("params.ini"))).contains(QStringLiteral("Message#3=drei")));
    const InterfacePtr<ProgramHost> next(new ProgramHost(dir.path()));
    EXPECT_EQ(next->GetParam(module, chapter, ident, QString()), "eins\r\n\r\ndrei\r\nvier");
    next->SetParam(module, chapter, ident, QStringLiteral("kurz"));
    EXPECT_EQ(next->GetParam(module, chapter, ident, QString()), "kurz") << "the old lines are gone";
    next->SetParam(module, chapter, ident, QStringLiteral("a\r\nb"));
    next->DeleteParam(module, chapter, ident);
    EXPECT_EQ(next->GetParam(module, chapter, ident, QStringLiteral("-")), "-");
}

// An ini line loses the blanks at its ends: the indented lines of the import's statistics and texts in quotes.
TEST(ProgramHost, AUserParameterKeepsItsBlanksAndQuotes)
{
    QTemporaryDir dir;
    const QString module = QStringLiteral("VORLIN"), chapter = QStringLiteral("Result"),
                  ident = QStringLiteral("Message");
    const QString values[] = {
        QStringLiteral("offene Meldungen: 1\r\n davon Dublettenmeldungen: 1"),
        QStringLiteral(" eingerückt"),
        QStringLiteral("Ende mit Blank "),
        QStringLiteral("\"Bäckerei\""),
        QStringLiteral("\"Bäckerei\" am Markt\r\n\"C:\\Daten\""),
    };
    for (const QString &value : values) {
        {
            const InterfacePtr<ProgramHost> host(new ProgramHost(dir.path()));
            host->SetParam(module, chapter, ident, value);
        }
        const InterfacePtr<ProgramHost> next(new ProgramHost(dir.path()));
        EXPECT_EQ(next->GetParam(module, chapter, ident, QString()), value);
    }
}

TEST(ProgramHost, ConfigurationAndSettingsComeFromTheirFiles)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("config.ini")),
        "[App]\r\nConnection=Alias=x\r\nAn=1\r\nZahl=12\r\n[App.ID]\r\nConnection=ID7\r\n");
    writeFile(dir.filePath(QStringLiteral("settings.ini")), "[Main.Druck]\r\nKopien=3\r\n");
    const InterfacePtr<ProgramHost> host(new ProgramHost(dir.path()));
    EXPECT_EQ(host->GetConfig(QStringLiteral("App"), QStringLiteral("Connection"), QString()), "Alias=x");
    EXPECT_TRUE(host->GetConfigBool(QStringLiteral("App"), QStringLiteral("An"), false));
    EXPECT_EQ(host->GetConfigInt(QStringLiteral("App"), QStringLiteral("Zahl"), 0), 12);
    EXPECT_EQ(host->ConfigExistsEx(QStringLiteral("App"), QStringLiteral("Fehlt")), -1);
    QString value = QStringLiteral("alt");
    EXPECT_EQ(host->GetConfigEx(QStringLiteral("App"), QStringLiteral("Fehlt"), value), -1);
    EXPECT_EQ(value, "alt");
    EXPECT_EQ(host->GetConfigID(QStringLiteral("App"), QStringLiteral("Connection")), "ID7");
    EXPECT_EQ(host->SettingInt(QStringLiteral("Main"), QStringLiteral("Druck"), QStringLiteral("Kopien"), 1), 3);
}

TEST(ProgramHost, GlobalParametersLiveInMemoryByNameIgnoringCase)
{
    QTemporaryDir dir;
    const InterfacePtr<ProgramHost> host(new ProgramHost(dir.path()));
    host->SetGloParamInt(QStringLiteral("GloUserSID"), 42);
    EXPECT_EQ(host->GloParam(QStringLiteral("GLOUSERSID"), QString()), "42");
    EXPECT_EQ(host->GloParamInt(QStringLiteral("GloFehlt"), 5), 5);
    host->SetGloParamBool(QStringLiteral("GloBatch"), true);
    EXPECT_TRUE(host->GloParamBool(QStringLiteral("globatch"), false));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("config.ini")))) << "reads create no file";
}

// A plug-in catches the framework's exceptions; a file error of its own kind would pass them and end the program.
TEST(ProgramHost, AUserParameterThatCannotBeWrittenRaisesTheFrameworksException)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("params.ini/belegt")));
    const InterfacePtr<ProgramHost> host(new ProgramHost(dir.path()));
    const QString m = QStringLiteral("VORLIN"), c = QStringLiteral("Result"), i = QStringLiteral("Message");
    const std::function<void()> writes[] = {
        [&] { host->SetParam(m, c, i, QStringLiteral("Die Meldung wurde bestätigt.")); },
        [&] { host->SetParamInt(m, c, i, 1); },
        [&] { host->SetParamBool(m, c, i, true); },
    };
    for (const auto &write : writes) {
        try {
            write();
            ADD_FAILURE() << "written";
        } catch (const Exception &E) {
            EXPECT_TRUE(E.message().startsWith(QStringLiteral("Die Benutzerparameter konnten nicht gespeichert "
                                                              "werden: ")))
                << E.message().toStdString();
        }
    }
}

// A text of several lines is several keys of the file: a write that the disk refuses half way leaves the text that
// was there, not the first lines of the new one, which the next run would show as the whole result.
TEST(ProgramHost, AUserParameterOfSeveralLinesThatCannotBeWrittenLeavesTheOldTextWhole)
{
    QTemporaryDir dir;
    const QString m = QStringLiteral("VORLIN"), c = QStringLiteral("Result"), i = QStringLiteral("Message");
    const QString old = QStringLiteral("Die Meldung wurde bestätigt.\r\nDer Bericht wurde übernommen.");
    const InterfacePtr<ProgramHost> host(new ProgramHost(dir.path()));
    host->SetParam(m, c, i, old);
    const qint64 size = QFileInfo(dir.filePath(QStringLiteral("params.ini"))).size();
    QStringList lines;
    for (int n = 1; n <= 6; ++n)
        lines << QStringLiteral("Zeile %1 des neuen Ergebnisses").arg(n);
    bool refused = false;
    {
        // Room for a few lines of the new text, not for all six.
        const FileSizeLimit limit(rlim_t(size) + 80);
        try {
            host->SetParam(m, c, i, lines.join(QStringLiteral("\r\n")));
        } catch (const Exception &) {
            refused = true;
        }
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(host->GetParam(m, c, i, QString()), old);
    const InterfacePtr<ProgramHost> next(new ProgramHost(dir.path()));
    EXPECT_EQ(next->GetParam(m, c, i, QString()), old);
}

} // namespace
