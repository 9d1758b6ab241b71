/*
 * Opens Word exports read-only against a double of Office and checks how the protection gets into
 * the file. A .docx is an OOXML package, so the test can look for the protection in its settings
 * part; a .doc takes another way and ends with an error box. The fixture sets the WordApplication
 * parameter before each test, and the messages are caught by the scripted IO.
 */
#include "lib/files/OpenExportedFile.h"

#include "lib/foundation/ovkOffice.h"

#include "platform/office/ooxmlPackage.h"
#include "tests/lib/foundation/ovkOfficeDouble.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/ScriptedIO.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString NotAvailable = QStringLiteral("Die Funktion steht Ihnen in dieser Version noch nicht zur Verfügung.");

class OpenExportedFileInOffice : public ::testing::Test {
protected:
    void SetUp() override { m_host->setGloParam(QStringLiteral("WordApplication"), QStringLiteral("1")); }

    // Searches by namespace and local name, so the prefix used in the file does not matter.
    // Exactly one element is expected; a second one would fail as well.
    static bool isProtected(const QString &docx)
    {
        OoxmlPackage package(docx);
        QDomDocument settings = package.part(QStringLiteral("word/settings.xml"));
        return settings
                   .elementsByTagNameNS(QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main"),
                       QStringLiteral("documentProtection"))
                   .size()
            == 1;
    }

    ScopedHost m_host;
    InstalledScriptedIO m_io;
    OfficeDouble m_office;
    QTemporaryDir m_dir;
};

TEST_F(OpenExportedFileInOffice, aWordDocumentOpenedReadOnlyIsProtectedWithoutABox)
{
    const QString file = writeMinimalDocx(m_dir.filePath(QStringLiteral("Bescheid.docx")));
    EXPECT_TRUE(openExportedFile(file, true, false, false, QString(), 1, false, false));
    EXPECT_TRUE(m_io.messages().isEmpty());
    EXPECT_TRUE(isProtected(file));
    // The file on disk loses its write bits too, in addition to the protection inside the
    // document.
    EXPECT_FALSE(QFile::permissions(file) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    const OleVariant word = OfficeDouble::running(QStringLiteral("Word.Application"));
    // Stops the test if Word was not started, before the next line calls into it.
    ASSERT_FALSE(OleIsEmpty(word));
    EXPECT_TRUE(word->ActiveDocument()->ReadOnly());
}

TEST_F(OpenExportedFileInOffice, aBinaryWordDocumentOpenedReadOnlyStillShowsTheBox)
{
    const QString file = writeTestFile(m_dir.filePath(QStringLiteral("Bescheid.doc")), "{\\rtf1 Text}");
    // The box does not make the call fail: it still returns true.
    EXPECT_TRUE(openExportedFile(file, true, false, false, QString(), 1, false, false));
    EXPECT_EQ(m_io.texts(QStringLiteral("Error")), QStringList({ NotAvailable }));
}

} // namespace
