// Only documents are handed to the desktop's opener, never programs.
#include "lib/files/DocumentTypes.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(DocumentTypes, DocumentsOnTheListOpenProgramsAndScriptsDoNot)
{
    QTemporaryDir dir;
    const struct {
        const char *name;
        bool executable;
        bool openable;
        const char *content = "x";
    } cases[] = {
        { "bericht.pdf", false, true },
        { "Liste.XLSX", false, true },
        { "export.csv", false, true },
        { "a_b_txt.zip", false, true },
        // Every file on a Windows share shows execute bits; the shell hands such a document to the opener.
        { "bericht.pdf", true, true, "%PDF-1.4" },
        { "Liste.xlsx", true, true, "PK\x03\x04" },
        // What the shell would start itself, whatever its name says.
        { "bericht.pdf", true, false, "#!/bin/sh\n" },
        { "bericht.pdf", true, false,
            "\x7F"
            "ELF" },
        { "makro.xlsm", false, false },
        { "start.sh", false, false },
        { "setup.exe", false, false },
        { "verknuepfung.desktop", false, false },
        { "ohne_endung", false, false },
        { "bericht.pdf.sh", false, false },
    };
    for (const auto &c : cases) {
        const QString file = dir.filePath(c.name);
        writeFile(file, c.content);
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (c.executable)
            permissions |= QFile::ExeOwner;
        QFile::setPermissions(file, permissions);
        EXPECT_EQ(isOpenableDocument(file), c.openable) << c.name << (c.executable ? " executable" : "");
        QFile::remove(file);
    }
    EXPECT_FALSE(isOpenableDocument(dir.filePath("fehlt.pdf")));
    writeFile(dir.filePath("ziel.sh"), "x");
    ASSERT_TRUE(QFile::link(dir.filePath("ziel.sh"), dir.filePath("link.pdf")));
    EXPECT_FALSE(isOpenableDocument(dir.filePath("link.pdf")));
}

} // namespace
