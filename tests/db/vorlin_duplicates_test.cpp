// The duplicate search of the package vorlin against the demo notices, whose answer key says which register
// establishment and operator each notice belongs to: misspelt, abbreviated, reordered and umlaut-free spellings must
// be found, branches, neighbours and namesakes must not.
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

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

} // namespace
