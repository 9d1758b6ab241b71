#pragma once

#include "platform/office/officeAutomation.h"
#include "platform/office/officeProgram.h"
#include "platform/zip/ZipArchive.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

// Writes a file for a test and returns its name.
inline QString writeTestFile(const QString &path, const QByteArray &content = "text")
{
    writeFile(path, content);
    return path;
}

// The smallest Word document in Office Open XML that the office program opens: one paragraph and its settings.
inline QString writeMinimalDocx(const QString &path, const QString &text = QStringLiteral("Absatz"))
{
    const QByteArray w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
    const QByteArray rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    const QByteArray type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    const QByteArray main = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
    QString error;
    EXPECT_TRUE(zipWriteEntries(path,
        { { QStringLiteral("[Content_Types].xml"),
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/word/document.xml\" ContentType=\""
                  + main + "document.main+xml\"/><Override PartName=\"/word/settings.xml\" ContentType=\"" + main
                  + "settings+xml\"/></Types>" },
            { QStringLiteral("_rels/.rels"),
                rels + "<Relationship Id=\"rId1\" Type=\"" + type
                    + "officeDocument\" Target=\"word/document.xml\"/></Relationships>" },
            { QStringLiteral("word/_rels/document.xml.rels"),
                rels + "<Relationship Id=\"rId1\" Type=\"" + type
                    + "settings\" Target=\"settings.xml\"/></Relationships>" },
            { QStringLiteral("word/document.xml"),
                "<w:document " + w + "><w:body><w:p><w:r><w:t>" + text.toUtf8()
                    + "</w:t></w:r></w:p><w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>"
                      "</w:sectPr></w:body></w:document>" },
            { QStringLiteral("word/settings.xml"),
                "<w:settings " + w + "><w:zoom w:percent=\"100\"/><w:defaultTabStop w:val=\"709\"/></w:settings>" } },
        error))
        << error.toStdString();
    return path;
}

// Ends every office application that is still running.
inline void quitRunningOffices()
{
    for (const char *name : { "Word.Application", "Excel.Application" }) {
        for (;;) {
            try {
                GetActiveOleObject(QString::fromLatin1(name))->Quit();
            } catch (const EOleError &) {
                break;
            }
        }
    }
}

// A stand-in for the office program while it lives: a script that records every start (its process id, its
// temporary folder and its arguments) and then behaves like the office program: a conversion writes "<name>.pdf" into
// the --outdir folder, other headless jobs end at once, and a window stays open for a number of seconds.
class FakeOffice {
public:
    FakeOffice()
    {
        m_script = m_dir.filePath(QStringLiteral("fake office"));
        QFile script(m_script);
        script.open(QIODevice::WriteOnly);
        script.write(R"(#!/bin/sh
# A limit on the size of files that a test sets for itself does not bind the office program.
ulimit -f unlimited 2>/dev/null
log="$FAKE_OFFICE_LOG"
# The record goes to the log in one write, so that two starts at once cannot interleave their lines.
{ printf 'pid=%s\ntmp=%s\n' "$$" "$TMPDIR"; for a in "$@"; do printf 'arg=%s\n' "$a"; done; printf 'end\n'; } > "$log.$$"
cat "$log.$$" >> "$log"; rm -f "$log.$$"
if [ -n "$FAKE_OFFICE_FAIL" ]; then echo "Error: source file could not be loaded"; exit 3; fi
prev=""; outdir=""; convert=""; headless=""; last=""
for a in "$@"; do
  [ "$prev" = "--outdir" ] && outdir="$a"
  [ "$a" = "--convert-to" ] && convert=1
  [ "$a" = "--headless" ] && headless=1
  prev="$a"; last="$a"
done
if [ -n "$convert" ]; then
  [ -n "$FAKE_OFFICE_NO_OUTPUT" ] && exit 0
  base=$(basename "$last"); base="${base%.*}"
  printf 'PDF aus %s\n' "$last" > "$outdir/$base.pdf"
  exit 0
fi
[ -n "$headless" ] && exit 0
exec sleep "${FAKE_OFFICE_SLEEP:-60}"
)");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("FAKE_OFFICE_LOG", m_dir.filePath(QStringLiteral("starts.log")).toLocal8Bit());
        setSleep(60);
        setFail(false);
        setNoOutput(false);
        setOfficeProgram(m_script);
    }

    ~FakeOffice()
    {
        setOfficeProgram(QString());
        for (const char *name : { "FAKE_OFFICE_LOG", "FAKE_OFFICE_SLEEP", "FAKE_OFFICE_FAIL", "FAKE_OFFICE_NO_OUTPUT" })
            qunsetenv(name);
    }

    FakeOffice(const FakeOffice &) = delete;
    FakeOffice &operator=(const FakeOffice &) = delete;

    QString program() const { return m_script; }
    // How long a window stays open.
    void setSleep(double seconds) { qputenv("FAKE_OFFICE_SLEEP", QByteArray::number(seconds)); }
    // Every start fails with a message.
    void setFail(bool fail) { setFlag("FAKE_OFFICE_FAIL", fail); }
    // A conversion ends without writing its file.
    void setNoOutput(bool noOutput) { setFlag("FAKE_OFFICE_NO_OUTPUT", noOutput); }

    struct Start {
        pid_t pid = 0;
        QString tmpDir;
        QStringList arguments;
    };

    // Every start so far, in the order in which they recorded themselves. A record counts once its "end" line is
    // there: a reader can meet one that is still being written.
    QList<Start> records() const
    {
        QList<Start> result;
        Start current;
        for (const QString &line : logLines()) {
            if (line.startsWith(QLatin1String("pid=")))
                current = Start { static_cast<pid_t>(line.mid(4).toInt()), QString(), QStringList() };
            else if (line.startsWith(QLatin1String("tmp=")))
                current.tmpDir = line.mid(4);
            else if (line.startsWith(QLatin1String("arg=")))
                current.arguments.append(line.mid(4));
            else if (line == QLatin1String("end"))
                result.append(current);
        }
        return result;
    }

    QList<QStringList> starts() const
    {
        QList<QStringList> result;
        for (const Start &start : records())
            result.append(start.arguments);
        return result;
    }

    QList<pid_t> pids() const
    {
        QList<pid_t> result;
        for (const Start &start : records())
            result.append(start.pid);
        return result;
    }

    // The process that was started last for the file; 0 when none was.
    pid_t pidOf(const QString &fileName) const
    {
        pid_t pid = 0;
        for (const Start &start : records())
            if (!start.arguments.isEmpty() && start.arguments.last() == fileName)
                pid = start.pid;
        return pid;
    }

    // Waits until Count starts have been recorded (a window records itself a moment after it was started).
    bool waitForStarts(qsizetype count) const
    {
        for (int i = 0; i < 200 && starts().size() < count; ++i)
            QThread::msleep(25);
        return starts().size() >= count;
    }

    // The log that the starts are recorded in.
    static QString logFile() { return QString::fromLocal8Bit(qgetenv("FAKE_OFFICE_LOG")); }

private:
    static void setFlag(const char *name, bool on)
    {
        if (on)
            qputenv(name, "1");
        else
            qunsetenv(name);
    }

    QStringList logLines() const
    {
        QFile log(logFile());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir m_dir;
    QString m_script;
};
