#pragma once

// A test database with the match tables, a logged-on connection, a scripted user and dialog, a folder of
// definition files named as the host's MatchDefPath, and a match control on the connection.

#include "lib/selection/MatchControl.h"
#include "tests/lib/selection/ScriptedMatchDialog.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedDebugMode.h"
#include "tests/support/TestFiles.h"

class MatchFixture : public RequestFixture {
protected:
    void SetUp() override
    {
        RequestFixture::SetUp();
        ASSERT_TRUE(definitions.isValid());
        host->setConfig(QStringLiteral("Developer"), QStringLiteral("MatchDefPath"), definitions.path());
        control.setConnection(conn.get());
    }
    void TearDown() override
    {
        FreeMatchDialog();
        RequestFixture::TearDown();
    }
    // Writes a definition file in UTF-8 with byte order mark and CR LF.
    void writeDefinition(const QString &name, const QStringList &lines) const
    {
        writeFile(definitions.filePath(name), "\xEF\xBB\xBF" + lines.join(QStringLiteral("\r\n")).toUtf8());
    }
    // The internal warnings without the blanks the message routines append.
    QStringList warnings() const
    {
        QStringList texts = io.texts(QStringLiteral("IntWarn"));
        for (QString &text : texts)
            text = text.trimmed();
        return texts;
    }

    // A control that selects the entries of t_kat by their name; the key is the SID.
    void selectFromCatalogue(TMatchControl &mc) const
    {
        mc.setConnection(conn.get());
        mc.RefTableName = QStringLiteral("t_kat");
        mc.SearchField = QStringLiteral("BEZ");
        mc.FieldList = QStringLiteral("CODE;BEZ");
        mc.ResultFields = QStringLiteral("SID;BEZ");
        mc.DisplayFields = QStringLiteral("BEZ");
        mc.SetFilterFB = false;
    }

    // A warning as the control gives it, naming itself.
    static QString fromControl(const QString &text) { return text + QStringLiteral("  (TMatchControl)"); }

    ScopedDebugMode debugMode;
    QTemporaryDir definitions;
    ScriptedMatchDialog dialog;
    TMatchControl control;
};
