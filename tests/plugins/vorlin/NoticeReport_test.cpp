// The report of a processed notice into the document management: when it is not filed, that a second filing finds
// the document of the first, and what the document library is handed.
#include "plugins/vorlin/NoticeReport.h"

#include "platform/core/Exception.h"
#include "tests/plugins/vorlin/ProcessingFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>

namespace {

// Runs AddNoticeReportToDms with the printing and the document library replaced by hooks that
// record their calls. A test stages a notice, sets printWrites and documentId to choose how the
// two steps end, and then reads printed, filed and filedModes.
class NoticeReport : public ProcessingFixture {
protected:
    void SetUp() override
    {
        ProcessingFixture::SetUp();
        setGlo("GloTempPath", dir.path() + QStringLiteral("/"));
        // The entry joins the report's id with GloMain_ID as it stands during the print, which
        // shows that the use case id was set before printing.
        previousPrint
            = vorlin::setReportPrintHook([this](TovkCustomConnection *, const QString &ReportSID, const QString &File) {
                  printed << ReportSID + "|" + glo("GloMain_ID");
                  // Without this write the print returns normally but leaves no PDF content
                  // behind.
                  if (printWrites) {
                      QFile file(File);
                      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                      file.write("%PDF-1.4\n");
                  }
              });
        // Mode and existence are read inside the hook because the file is gone once
        // AddNoticeReportToDms returns.
        previousDocument = vorlin::setDocumentHook([this](const vorlin::NoticeDocument &Document) {
            filedModes << fileMode(Document.File);
            filed << QStringList { Document.D0101_ID, Document.ReportSID, Document.Title, Document.UsecaseID,
                QFile::exists(Document.File) && Document.File.endsWith(".pdf") ? "pdf" : "no file" }
                         .join('|');
            return documentId;
        });
    }
    void TearDown() override
    {
        // Both hooks capture this fixture, so they must be replaced before it is destroyed.
        vorlin::setReportPrintHook(previousPrint);
        vorlin::setDocumentHook(previousDocument);
        ProcessingFixture::TearDown();
    }
    // Stages a notice and ties it to an establishment; an empty d0101Id becomes NULL. The fixed
    // ins_date makes the title predictable: "Gewerbemeldung 02.03.2026 10:15:00". The rows are
    // committed, so each test needs ids of its own.
    static void stageTied(const QString &id, const QString &d0101Id)
    {
        stage(notice(id));
        db->exec(QStringLiteral("UPDATE ein_d_usecase SET d0101_id = %1, ins_date = '2026-03-02 10:15:00' "
                                "WHERE id = %2")
                     .arg(d0101Id.isEmpty() ? QStringLiteral("NULL") : sqlQuoted(d0101Id), sqlQuoted("UC-" + id)));
    }

    vorlin::ReportPrintHook previousPrint;
    vorlin::DocumentHook previousDocument;
    bool printWrites = true;
    QString documentId = QStringLiteral("DOC-1");
    QStringList printed;
    QStringList filed;
    QList<int> filedModes;
};

TEST_F(NoticeReport, NothingIsFiledWithoutAnEstablishmentOrAPdfOrADocumentId)
{
    // "-1" and NULL both mean no establishment. These two and the unknown use case must end before
    // anything is printed.
    stageTied("REP-UNTIED", "-1");
    stageTied("REP-NULL", "");
    stageTied("REP-TIED", "BTS-1");
    EXPECT_FALSE(AddNoticeReportToDms(conn.get(), "UC-NONE"));
    EXPECT_FALSE(AddNoticeReportToDms(conn.get(), "UC-REP-UNTIED"));
    EXPECT_FALSE(AddNoticeReportToDms(conn.get(), "UC-REP-NULL"));
    EXPECT_TRUE(printed.isEmpty());

    // The print runs but yields no PDF, so the document library is not asked.
    printWrites = false;
    EXPECT_FALSE(AddNoticeReportToDms(conn.get(), "UC-REP-TIED"));
    EXPECT_EQ(printed, QStringList { "18942001|UC-REP-TIED" });
    EXPECT_TRUE(filed.isEmpty());

    printWrites = true;
    // The library is asked this time, but "-1" as document id counts as not filed.
    documentId = "-1";
    EXPECT_FALSE(AddNoticeReportToDms(conn.get(), "UC-REP-TIED"));
    ASSERT_EQ(filed.size(), 1);
    EXPECT_EQ(filed.first(), "BTS-1|18942001|Gewerbemeldung 02.03.2026 10:15:00|UC-REP-TIED|pdf");

    // The refusal before does not block another try with the same notice.
    documentId = "DOC-1";
    EXPECT_TRUE(AddNoticeReportToDms(conn.get(), "UC-REP-TIED"));
}

TEST_F(NoticeReport, ADocumentFiledBeforeIsFoundAndNotFiledAgain)
{
    stageTied("REP-AGAIN", "BTS-2");
    // The document hook stores no row, so the earlier document is inserted by hand. It has to be
    // found before printing, hence both lists stay empty.
    db->exec(QStringLiteral("INSERT INTO vis_d0303 (bez, d0101_id, imp_source, imp_id) VALUES "
                            "('Gewerbemeldung 02.03.2026 10:15:00', 'BTS-2', 'VORLIN', 'UC-REP-AGAIN')"));
    EXPECT_FALSE(AddNoticeReportToDms(conn.get(), "UC-REP-AGAIN"));
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_TRUE(filed.isEmpty());
}

// The PDF holds personal data: only the user may read it while it is filed, and it goes afterwards, whether the
// document library took it, refused it or the printing failed.
TEST_F(NoticeReport, ThePdfIsPrivateWhileFiledAndGoneAfterwards)
{
    stageTied("REP-PRIVATE", "BTS-4");
    // Temporary files are listed too, so a leftover under an interim name would also be noticed.
    const auto pdfs = [this] {
        return QDir(dir.path()).entryList({ QStringLiteral("*.pdf"), QStringLiteral("*.tmp") }, QDir::Files);
    };
    // The same notice can go through twice because the hook leaves no row in vis_d0303 that the
    // second call could find.
    for (const QString &id : { QStringLiteral("DOC-1"), QStringLiteral("-1") }) {
        documentId = id;
        filedModes.clear();
        EXPECT_EQ(AddNoticeReportToDms(conn.get(), "UC-REP-PRIVATE"), id == "DOC-1");
        EXPECT_EQ(filedModes, QList<int> { 0600 }) << id.toStdString();
        EXPECT_EQ(pdfs(), QStringList()) << id.toStdString();
    }
    printWrites = false;
    EXPECT_FALSE(AddNoticeReportToDms(conn.get(), "UC-REP-PRIVATE"));
    EXPECT_EQ(pdfs(), QStringList());

    // The setter returns the hook it replaces, here the fixture's own. It is put back below, as
    // EXPECT_THROW lets the test go on even when it fails.
    const vorlin::ReportPrintHook writing
        = vorlin::setReportPrintHook([](TovkCustomConnection *, const QString &, const QString &) {
              throw EovkException(QStringLiteral("Kaputt"));
          });
    EXPECT_THROW(AddNoticeReportToDms(conn.get(), "UC-REP-PRIVATE"), EovkException);
    vorlin::setReportPrintHook(writing);
    EXPECT_EQ(pdfs(), QStringList());
}

TEST_F(NoticeReport, AHostileUseCaseIdIsAValue)
{
    // The quote could end an SQL literal, the dashes could start a comment and the part in double
    // colons looks like a macro. The id has to arrive at the print step unchanged.
    const QString id = QStringLiteral("R'::GLO_USER::--");
    stageTied(id, "BTS-3");
    EXPECT_TRUE(AddNoticeReportToDms(conn.get(), "UC-" + id));
    EXPECT_EQ(printed, QStringList { "18942001|UC-" + id });
}

} // namespace
