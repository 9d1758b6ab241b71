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

struct MatchRun {
    int exitCode = -1;
    QStringList proposed;
    QStringList errors;
};

// scripts/match-notices on the test cluster.
MatchRun matchNotices(const QString &registerFile, const QString &noticeFile)
{
    QProcess match;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MATCH_NOTICES_PG"), TestDatabase::clusterConninfo());
    match.setProcessEnvironment(env);
    match.start(sourcePath(QStringLiteral("scripts/match-notices")), { registerFile, noticeFile });
    if (!match.waitForFinished(280000))
        return {};
    return { match.exitCode(), lines(match.readAllStandardOutput()), lines(match.readAllStandardError()) };
}

// The first Count lines of a demo file (the header included) with one field of line Row changed.
QString demoFileWith(
    const QTemporaryDir &dir, const QString &demoFile, int count, int row, int field, const QString &value)
{
    QStringList rows = lines(readFile(sourcePath(QStringLiteral("db/demo/") + demoFile))).mid(0, count);
    QStringList fields = rows[row].split(QLatin1Char(';'));
    fields[field] = QLatin1Char('"') + value + QLatin1Char('"');
    rows[row] = fields.join(QLatin1Char(';'));
    const QString file = dir.filePath(demoFile);
    writeFile(file, (rows.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return file;
}

TEST(VorlinDuplicates, DemoNoticesFindTheirEstablishmentAndOperator)
{
    const MatchRun match = matchNotices(
        sourcePath(QStringLiteral("db/demo/register.csv")), sourcePath(QStringLiteral("db/demo/notices.csv")));
    ASSERT_EQ(match.exitCode, 0) << match.errors.join(u'\n').toStdString();
    EXPECT_EQ(match.errors, QStringList());

    const QStringList &proposed = match.proposed;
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
    const MatchRun match = matchNotices(sourcePath(QStringLiteral("db/demo/register.csv")),
        demoFileWith(dir, QStringLiteral("notices.csv"), 3, 1, 14, text)); // betriebsart
    ASSERT_EQ(match.exitCode, 0) << match.errors.join(u'\n').toStdString();
    EXPECT_EQ(match.proposed.size(), 2);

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

// A notified text longer than its staging column is kept as far as the column holds it and named; a row that
// cannot be staged at all is named with its reason and left out, and the other rows are matched.
TEST(VorlinDuplicates, WhatTheStagingCannotHoldIsNamedAndTheOtherNoticesAreMatched)
{
    struct Case {
        const char *file;
        int field;
        QString value;
        int proposed;
        QString named;
    };
    const QString legalForm = QStringLiteral("Gesellschaft mit beschränkter Haftung & Co. KG");
    const QString activity = QStringLiteral("Handel mit Waren aller Art, ").repeated(75).left(2100);
    const Case cases[] = {
        { "notices.csv", 23, legalForm, 2, QStringLiteral("line 2 (UC00000769): btr_rechtsform kept to 30 of 46") },
        { "notices.csv", 14, activity, 2, QStringLiteral("line 2 (UC00000769): betriebsart kept to 2000 of 2100") },
        { "notices.csv", 1, QString(40, u'D'), 1,
            QStringLiteral("line 2 (UC00000769) left out: value too long for type character varying(32)") },
        { "notices.csv", 16, QStringLiteral("31.02.2026"), 1,
            QStringLiteral("line 2 (UC00000769) left out: date/time field value out of range") },
        { "register.csv", 0, QString(40, u'X'), 2,
            QStringLiteral("line 2 (XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX) left out: value too long") },
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const bool inRegister = QLatin1String(c.file) == QLatin1String("register.csv");
        const QString registerFile = inRegister
            ? demoFileWith(dir, QStringLiteral("register.csv"), 12, 1, c.field, c.value)
            : sourcePath(QStringLiteral("db/demo/register.csv"));
        // The first notice keeps its own use case id when the register is changed.
        const QString noticeFile = inRegister
            ? demoFileWith(dir, QStringLiteral("notices.csv"), 3, 1, 0, QStringLiteral("UC00000769"))
            : demoFileWith(dir, QStringLiteral("notices.csv"), 3, 1, c.field, c.value);
        const MatchRun match = matchNotices(registerFile, noticeFile);
        const std::string errors = match.errors.join(u'\n').toStdString();
        EXPECT_EQ(match.exitCode, 0) << c.field << errors;
        EXPECT_EQ(match.proposed.size(), c.proposed) << c.field;
        ASSERT_EQ(match.errors.size(), 1) << c.field << errors;
        EXPECT_TRUE(match.errors.first().startsWith(QStringLiteral("match-notices: ")));
        EXPECT_TRUE(match.errors.first().contains(c.file + QStringLiteral(" ") + c.named)) << errors;
    }
}

} // namespace
