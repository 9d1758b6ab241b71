// The duplicate search scored on the generator's evaluation set (db/demo/generate-notices --evaluation): register
// businesses notified again after a move within their town, with a trade-word synonym, an owner's addition merged
// into or split from the name, a district given as the town or another postcode (now and then with a typo on top),
// and genuinely new businesses; chains of one name in several towns open new branches in towns where they have one
// and move branches within their town; operators' legal forms written out, a branch's addition in the name.
// scripts/match-notices proposes, scripts/score-matches scores against the answer key.
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

struct Step {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

Step runStep(const QString &program, const QStringList &arguments, const QString &outputFile = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MATCH_NOTICES_PG"), TestDatabase::clusterConninfo());
    process.setProcessEnvironment(env);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(program, arguments);
    // A guard against a hanging step, not a measure of speed.
    EXPECT_TRUE(process.waitForFinished(280000));
    Step result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// The figure after `label` in the scorer's line that starts with `line`, or -1.
double figure(const QString &score, const QString &line, const QString &label)
{
    const QRegularExpression re(QStringLiteral("^%1 .*\\b%2 ([0-9.]+)")
                                    .arg(QRegularExpression::escape(line), QRegularExpression::escape(label)),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(score);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

TEST(EvaluationSet, TheDuplicateSearchFindsTheVariedBusinessesAndProposesNothingForNewOnes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path();
    const Step generated
        = runStep(sourcePath(QStringLiteral("db/demo/generate-notices")), { QStringLiteral("--evaluation"), folder });
    ASSERT_EQ(generated.exitCode, 0) << generated.err.toStdString();

    const QString proposals = folder + QStringLiteral("/proposals.txt");
    const Step matched = runStep(sourcePath(QStringLiteral("scripts/match-notices")),
        { folder + QStringLiteral("/register.csv"), folder + QStringLiteral("/notices.csv") }, proposals);
    ASSERT_EQ(matched.exitCode, 0) << matched.err.toStdString();

    const Step scored = runStep(sourcePath(QStringLiteral("scripts/score-matches")),
        { folder + QStringLiteral("/notices-labels.csv"), proposals });
    ASSERT_EQ(scored.exitCode, 0) << scored.err.toStdString();
    const QString score = QString::fromUtf8(scored.out);
    // The figures per variation go to the test's log.
    std::printf("%s", qPrintable(score));

    for (const QString &kind : { QStringLiteral("establishments"), QStringLiteral("operators") }) {
        EXPECT_GE(figure(score, kind, QStringLiteral("precision")), 0.97) << kind.toStdString();
        EXPECT_GE(figure(score, kind, QStringLiteral("recall")), 0.97) << kind.toStdString();
    }
    EXPECT_EQ(figure(score, QStringLiteral("new businesses"), QStringLiteral("proposal")), 0) << score.toStdString();
    // A chain's new branch is no branch of the chain that moved; a branch that moved still is.
    EXPECT_EQ(figure(score, QStringLiteral("chain branch: establishments"), QStringLiteral("proposed")), 0);
    EXPECT_EQ(figure(score, QStringLiteral("chain branch: operators"), QStringLiteral("recall")), 1);
    EXPECT_EQ(figure(score, QStringLiteral("chain moved: establishments"), QStringLiteral("recall")), 1);
    EXPECT_GE(figure(score, QStringLiteral("legal form: operators"), QStringLiteral("recall")), 0.9);
    EXPECT_GE(figure(score, QStringLiteral("branch addition: establishments"), QStringLiteral("recall")), 0.9);
}

} // namespace
