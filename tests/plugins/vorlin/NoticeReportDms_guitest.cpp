// The report of a processed notice, run from its stored definition and filed through the document library: the
// PDF in the file store shows the notice, and a second filing finds the first document.
#include "plugins/vorlin/NoticeReport.h"

#include "tests/plugins/vorlin/ProcessingFixture.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

class NoticeReportDms : public ProcessingFixture {
protected:
    void SetUp() override
    {
        ProcessingFixture::SetUp();
        setGlo("GloTempPath", dir.path() + QStringLiteral("/"));
    }
    // The text of the filed PDF of the document, line by line as pdftotext lays it out.
    QString filedText(const QString &DocumentId)
    {
        const QByteArray pdf = QByteArray::fromBase64(
            value(QStringLiteral("select encode(inhalt, 'base64') v from vis_d0303_datei where d0303_id = :id"),
                { DocumentId })
                .toLatin1());
        const QString file = dir.filePath(QStringLiteral("gelesen.pdf"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(pdf);
        out.close();
        QProcess process;
        process.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), file, QStringLiteral("-") });
        EXPECT_TRUE(process.waitForFinished(30000));
        return QString::fromUtf8(process.readAllStandardOutput());
    }
};

TEST_F(NoticeReportDms, TheNoticeReportIsFiledOnceAsADocumentOfTheEstablishment)
{
    stage(notice(QStringLiteral("DMS-1")));
    db->exec(QStringLiteral("UPDATE ein_d_usecase SET d0101_id = 'BTS-1', ins_date = '2026-03-02 10:15:00' "
                            "WHERE id = 'UC-DMS-1'"));
    ASSERT_TRUE(AddNoticeReportToDms(conn.get(), QStringLiteral("UC-DMS-1")));
    // The printed PDF went once the document library had its copy.
    EXPECT_EQ(
        QDir(dir.path()).entryList({ QStringLiteral("*.pdf"), QStringLiteral("*.tmp") }, QDir::Files), QStringList());
    const QString documentId = value(
        QStringLiteral("select id v from vis_d0303 where d0101_id = 'BTS-1' and imp_source = 'VORLIN' and imp_id = :id "
                       "and bez = 'Gewerbemeldung 02.03.2026 10:15:00' and s1711_sid = '18942001'"),
        { QStringLiteral("UC-DMS-1") });
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(documentId).hasMatch())
        << documentId.toStdString();
    // The notice in words: kind, reason and source as texts, the district by its name, each business type's code
    // and name on one line.
    QStringList lines;
    for (const QString &line : filedText(documentId).split(u'\n'))
        lines << line.simplified();
    for (const char *expected : { "Gewerbemeldung", "Meldung Anmeldung einer Betriebsstätte vom 02.03.2026 10:15",
             "Änderungsgrund Neuanmeldung (01)", "Quelle über die Schnittstelle VORLIN", "Betriebsstätte Café Seeblick",
             "Bezirk Gemeinde ohne Kennzeichen (09999)", "0101 Bäckerei" })
        EXPECT_TRUE(lines.contains(QString::fromUtf8(expected)))
            << expected << " in " << lines.join(u'|').toStdString();

    // The second filing of the same notice finds the document and files nothing.
    EXPECT_FALSE(AddNoticeReportToDms(conn.get(), QStringLiteral("UC-DMS-1")));
    EXPECT_EQ(
        value(QStringLiteral("select count(*) v from vis_d0303 where imp_id = :id"), { QStringLiteral("UC-DMS-1") }),
        "1");
}

TEST_F(NoticeReportDms, TheReportShowsTheNoticeOnceWithOneProtocol)
{
    // Beside the notice's protocol lies a dropped earlier delivery of the same establishment; a notice rejected
    // meanwhile has only dropped rows, of which its own is the latest.
    struct Case {
        const char *id;
        int ownDeleted;
        const char *source;
    };
    const QList<Case> cases { { "DMS-2", 0, "Quelle über die Schnittstelle VORLIN" },
        { "DMS-3", -2, "Quelle über die Schnittstelle VORLIN" } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromLatin1(c.id);
        stage(notice(id));
        db->exec(QStringLiteral("UPDATE ein_d_usecase SET d0101_id = 'BTS-1', ins_date = '2026-03-04 08:30:00' "
                                "WHERE id = 'UC-%1';"
                                "UPDATE ein_d_protokoll SET deleted = %2 WHERE d_bts_id = '%1';"
                                "INSERT INTO ein_d_protokoll (d_bts_id, quelle, meldeart, deleted, ins_date) "
                                "VALUES ('%1', 'ALTLIEFERUNG', 'GAB', -2, '2026-01-01')")
                     .arg(id)
                     .arg(c.ownDeleted));
        ASSERT_TRUE(AddNoticeReportToDms(conn.get(), QStringLiteral("UC-") + id));
        const QString documentId
            = value(QStringLiteral("select id v from vis_d0303 where imp_source = 'VORLIN' and imp_id = :id"),
                { QStringLiteral("UC-") + id });
        QStringList lines;
        for (const QString &line : filedText(documentId).split(u'\n'))
            lines << line.simplified();
        const std::string all = lines.join(u'|').toStdString();
        EXPECT_EQ(lines.filter(QStringLiteral("Meldung Anmeldung einer Betriebsstätte vom 04.03.2026 08:30")).size(), 1)
            << all;
        EXPECT_TRUE(lines.filter(QStringLiteral("ALTLIEFERUNG")).isEmpty()) << all;
        EXPECT_TRUE(lines.contains(QString::fromUtf8(c.source))) << all;
    }
}

} // namespace
