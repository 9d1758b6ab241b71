// The duplicate search of the package vorlin against the demo notices, whose answer key says which register
// establishment and operator each notice belongs to: misspelt, abbreviated, reordered and umlaut-free spellings must
// be found, branches, neighbours and namesakes must not.
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// uc_id -> "d0101_id;btr_id", from lines "uc_id;d0101_id;btr_id".
QMap<QString, QStringList> byNotice(const QStringList &lines)
{
    QMap<QString, QStringList> result;
    for (const QString &line : lines) {
        const QStringList parts = line.split(QLatin1Char(';'));
        if (parts.size() == 3)
            result.insert(parts[0], { parts[1], parts[2] });
    }
    return result;
}

QStringList lines(const QByteArray &text)
{
    QStringList result = QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &line : result)
        line = line.trimmed();
    return result;
}

TEST(VorlinDuplicates, DemoNoticesFindTheirEstablishmentAndOperator)
{
    QProcess match;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MATCH_NOTICES_PG"), TestDatabase::clusterConninfo());
    match.setProcessEnvironment(env);
    match.start(sourcePath(QStringLiteral("scripts/match-notices")),
        { sourcePath(QStringLiteral("db/demo/register.csv")), sourcePath(QStringLiteral("db/demo/notices.csv")) });
    ASSERT_TRUE(match.waitForFinished(280000));
    ASSERT_EQ(match.exitCode(), 0) << match.readAllStandardError().toStdString();

    const QStringList proposed = lines(match.readAllStandardOutput());
    QStringList labelLines = lines(readFile(sourcePath(QStringLiteral("db/demo/notices-labels.csv"))));
    labelLines.removeFirst();
    // One line per notice, in the file's order (the labels keep that order too).
    ASSERT_EQ(proposed.size(), labelLines.size());
    for (int i = 0; i < proposed.size(); ++i)
        ASSERT_EQ(proposed[i].section(QLatin1Char(';'), 0, 0), labelLines[i].section(QLatin1Char(';'), 0, 0));

    const auto truth = byNotice(labelLines);
    const auto found = byNotice(proposed);
    int hits = 0, proposals = 0, expected = 0;
    for (auto it = truth.cbegin(); it != truth.cend(); ++it) {
        for (int kind = 0; kind < 2; ++kind) {
            const QString &want = it.value()[kind];
            const QString got = found.value(it.key()).value(kind);
            proposals += got.isEmpty() ? 0 : 1;
            expected += want.isEmpty() ? 0 : 1;
            if (!got.isEmpty() && got == want)
                ++hits;
            else if (got != want)
                std::printf("notice %s %s: proposed '%s', labelled '%s'\n", qPrintable(it.key()),
                    kind ? "operator" : "establishment", qPrintable(got), qPrintable(want));
        }
    }
    ASSERT_GT(proposals, 0);
    ASSERT_GT(expected, 0);
    const double precision = double(hits) / proposals;
    const double recall = double(hits) / expected;
    std::printf("duplicates precision %.3f recall %.3f\n", precision, recall);
    EXPECT_GE(precision, 0.95);
    EXPECT_GE(recall, 0.95);
}

// A notified activity text is data of the notice, however long, not a catalogue code: the notices are matched, and
// the loader stages the text as the business type's text without entering it into the catalogue.
TEST(VorlinDuplicates, ALongActivityTextIsStagedAsTextAndTheNoticesAreMatched)
{
    const QString text = QStringLiteral("Einzelhandel mit Backwaren, Konditoreiwaren und Getränken aller Art");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList notices = lines(readFile(sourcePath(QStringLiteral("db/demo/notices.csv")))).mid(0, 3);
    QStringList fields = notices[1].split(QLatin1Char(';'));
    fields[14] = QLatin1Char('"') + text + QLatin1Char('"'); // betriebsart
    notices[1] = fields.join(QLatin1Char(';'));
    const QString noticeFile = dir.filePath(QStringLiteral("notices.csv"));
    writeFile(noticeFile, (notices.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());

    QProcess match;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MATCH_NOTICES_PG"), TestDatabase::clusterConninfo());
    match.setProcessEnvironment(env);
    match.start(sourcePath(QStringLiteral("scripts/match-notices")),
        { sourcePath(QStringLiteral("db/demo/register.csv")), noticeFile });
    ASSERT_TRUE(match.waitForFinished(280000));
    ASSERT_EQ(match.exitCode(), 0) << match.readAllStandardError().toStdString();
    EXPECT_EQ(lines(match.readAllStandardOutput()).size(), 2);

    TestDatabase db;
    db.exec(QString::fromUtf8(readFile(sourcePath(QStringLiteral("scripts/match-notices.d/csv-tables.sql")))));
    db.exec(QStringLiteral("INSERT INTO csv_notices (uc_id, d_bts_id, usecase, quelle, bts_bezeichnung, betriebsart) "
                           "VALUES ('UC-1', 'DB-1', 'ANMELD_BS', 'VORLIN', 'Backhaus', '%1')")
                .arg(text));
    db.exec(QString::fromUtf8(readFile(sourcePath(QStringLiteral("scripts/match-notices.d/load.sql")))));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT concat_ws('|', art, code, bez) FROM ein_d_betriebsart "
                                       "WHERE d_bts_id = 'DB-1'")),
        text);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM vis_a010108 WHERE code LIKE 'Einzelhandel%'")), "0");
}

} // namespace
