#pragma once

// What the tests of the export's end share: a folder of their own that is also the temporary folder, the
// in-memory host with its log, scripted answers, and recording programs in place of the mail program, the mail
// script and the desktop's opener.

#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"
#include "tests/support/TestFiles.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

// A program Folder/Name that writes its arguments one a line into Record, then a line ".", and ends with Code. It
// uses shell built-ins only, so that it runs with an empty PATH.
inline QString writeRecordingProgram(const QString &folder, const QString &name, const QString &record, int code = 0)
{
    const QString program = folder + QLatin1Char('/') + name;
    writeFile(program,
        "#!/bin/sh\nprintf '%s\\n' \"$@\" . > \"" + QFile::encodeName(record) + "\"\nexit " + QByteArray::number(code)
            + "\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return program;
}

// The arguments that a recording program wrote, once it has written them all; for a program that was started
// without waiting for it. Empty when none comes.
inline QStringList awaitRecordOf(const QString &record)
{
    const QDeadlineTimer deadline(30000);
    QByteArray text;
    while (!(text = readFile(record)).endsWith("\n.\n") && !deadline.hasExpired())
        QThread::msleep(20);
    QStringList lines = QString::fromUtf8(text).split(u'\n');
    return text.endsWith("\n.\n") ? lines.mid(0, lines.size() - 2) : QStringList();
}

class ExpLibTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }

    QString recordingProgram(const QString &name, const QString &record, int code = 0) const
    {
        return writeRecordingProgram(dir.path(), name, record, code);
    }
    QStringList awaitRecord(const QString &record) const { return awaitRecordOf(record); }

    QTemporaryDir dir;
    ScopedEnv tmp { "TMPDIR", QFile::encodeName(dir.path()) };
    ScopedHost host;
    InstalledScriptedIO io;
};
