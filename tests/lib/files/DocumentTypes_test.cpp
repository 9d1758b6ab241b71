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
    } cases[] = {
        { "bericht.pdf", false, true },
        { "Liste.XLSX", false, true },
        { "export.csv", false, true },
        { "a_b_txt.zip", false, true },
        { "bericht.pdf", true, false },
        { "makro.xlsm", false, false },
        { "start.sh", false, false },
        { "setup.exe", false, false },
        { "verknuepfung.desktop", false, false },
        { "ohne_endung", false, false },
        { "bericht.pdf.sh", false, false },
    };
    for (const auto &c : cases) {
        const QString file = dir.filePath(c.name);
        writeFile(file, "x");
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
