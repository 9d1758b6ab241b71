// The run log: levels and their owner IDs, what simple and structured loggers receive, line layout and formats,
// sums, steps and the reports of misuse.
#include "lib/runlog/ovkProtokoll.h"

#include "platform/core/Exception.h"
#include "tests/lib/runlog/RunLogRecorder.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Expected lines are compared whole, so this must equal what the fixed clock of the log under test
// prints, including the blank that separates the stamp from the level prefix or text.
const QString Stamp = QStringLiteral("13.12.2026 10:11:12 ");

// Feeds one log into two simple loggers and one structured logger, so a test can compare the
// finished line with the separate fields of the same entry. The log is left closed here: a test
// has to call Open itself before entries get through.
class RunLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        simple = new RecordingLogger(true);
        second = new RecordingLogger(true);
        structured = new RecordingLogger(false);
        log.AddLogger(QStringLiteral("A"), simple);
        log.AddLogger(QStringLiteral("S"), structured);
        log.AddLogger(QStringLiteral("B"), second);
    }
    // Fills the missing infos with empty strings and the missing counts with 0 up to four each,
    // because the indexing below would otherwise run past the end. Values after the fourth are
    // dropped.
    void entry(int level, const QString &bez, const QStringList &infos = {}, QList<int> counts = {})
    {
        QStringList i = infos;
        while (i.size() < 4)
            i << QString();
        while (counts.size() < 4)
            counts << 0;
        log.Log(level, QStringLiteral("C"), bez, i[0], i[1], i[2], i[3], counts[0], counts[1], counts[2], counts[3],
            QString(), QString(), QString(), QString());
    }
    // The line that one entry with the line format gives the simple loggers.
    QString lineWith(const QString &format, TovkFormatStyle style = fsty_Auto)
    {
        log.setLineFormat(format);
        log.setLineFormatStyle(style);
        // Drops earlier lines so that index 0 is the line of this entry. If nothing is written,
        // value(0) yields an empty string instead of failing on the index.
        simple->lines.clear();
        // The counts mix non-zero values with zeros on purpose: the default layout leaves zeros
        // out, while a format that asks for such a count prints 0.
        entry(1, QStringLiteral("T"),
            { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") }, { 5, 0, 7, 0 });
        return simple->lines.value(0);
    }

    // Declared before the log and therefore destroyed after it. The log closes its open levels
    // when it is freed, and the scripted output is still installed at that moment.
    InstalledScriptedIO io;
    FixedClockRunLog log;
    RecordingLogger *simple = nullptr;
    RecordingLogger *second = nullptr;
    RecordingLogger *structured = nullptr;
};

// An entry without an open level is dropped for both kinds of logger and reported once, not once
// per logger.
TEST_F(RunLog, LogBeforeOpenWritesNothingAnywhere)
{
    entry(1, QStringLiteral("zu früh"));
    EXPECT_TRUE(simple->lines.isEmpty());
    EXPECT_TRUE(structured->entries.isEmpty());
    EXPECT_EQ(io.texts(QStringLiteral("IntWarn")),
        QStringList { QStringLiteral("TovkProtokoll.Log : Open wurde nicht aufgerufen") });
}

TEST_F(RunLog, SimpleLoggersShareTheLineAndTheStructuredOneGetsTheFields)
{
    log.Open(QStringLiteral("R0"));
    log.BeginStep(3);
    entry(2, QStringLiteral("Text"), { QStringLiteral("i1"), QString(), QStringLiteral("i3") }, { 0, 4 });
    // Each info is followed by a blank even when it is empty, but a count of 0 leaves nothing
    // behind. So "i1", "", "i3", "" and the counts 0, 4, 0, 0 become "i1  i3  4 " after the text
    // and its blank.
    const QString line = Stamp + QStringLiteral("Warnung: Text i1  i3  4 ");
    EXPECT_EQ(simple->lines, QStringList { line });
    EXPECT_EQ(second->lines, QStringList { line });
    ASSERT_EQ(structured->entries.size(), 1);
    const ReceivedEntry &e = structured->entries[0];
    EXPECT_EQ(e.level, 2);
    EXPECT_EQ(e.bez, QStringLiteral("Text"));
    EXPECT_EQ(e.infos, (QStringList { QStringLiteral("i1"), QString(), QStringLiteral("i3"), QString() }));
    EXPECT_EQ(e.counts, (QList<int> { 0, 4, 0, 0 }));
    EXPECT_EQ(e.refCode, QStringLiteral("R0"));
    EXPECT_EQ(e.refCode0, QStringLiteral("R0"));
    // The outermost level has no parent entry that could own it, which is expressed as "-1".
    EXPECT_EQ(e.tvOwn, QStringLiteral("-1"));
    EXPECT_EQ(e.step, 3);
    EXPECT_EQ(e.lfdNr, 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(e.id).hasMatch()) << e.id.toStdString();
    log.EndStep();
    entry(1, QStringLiteral("weiter"));
    EXPECT_EQ(structured->entries[1].step, 0);
    // Ending the step sets the step number back to 0, but the running number goes on from 1 to 2
    // because it belongs to the level.
    EXPECT_EQ(structured->entries[1].lfdNr, 2);
}

TEST_F(RunLog, ABlankTextGivesAnEmptyLine)
{
    log.Open(QStringLiteral("R0"));
    log.Open(QStringLiteral("R1"));
    // The second Open puts this entry at depth one, where the indent is two blanks. Nothing else
    // may appear: neither the time stamp nor the info that was passed along.
    entry(1, QStringLiteral("  "), { QStringLiteral("i1") });
    EXPECT_EQ(simple->lines, QStringList { QStringLiteral("  ") });
    EXPECT_EQ(second->lines, QStringList { QStringLiteral("  ") });
}

TEST_F(RunLog, LevelPrefixes)
{
    log.Open(QStringLiteral("R0"));
    log.setLogTimeStamp(false);
    // The index is the level. Levels 0, 1 and 6 are valid but have no prefix, so an empty string
    // here does not mean an error.
    const QStringList prefixes
        = { QString(), QString(), QStringLiteral("Warnung: "), QStringLiteral("Warnung (intern): "),
              QStringLiteral("Fehler: "), QStringLiteral("Schwerer Fehler: "), QString() };
    for (int level = 0; level <= 6; ++level) {
        simple->lines.clear();
        entry(level, QStringLiteral("T"));
        EXPECT_EQ(simple->lines.value(0), prefixes[level] + QStringLiteral("T     ")) << level;
    }
    EXPECT_TRUE(io.texts(QStringLiteral("IntWarn")).isEmpty());
    // The neighbours of the valid range 0 to 6. The entry is still written, without a prefix, and
    // the bad level is reported as an internal warning.
    for (int level : { -1, 7 }) {
        simple->lines.clear();
        entry(level, QStringLiteral("T"));
        EXPECT_EQ(simple->lines.value(0), QStringLiteral("T     ")) << level;
    }
    EXPECT_EQ(io.texts(QStringLiteral("IntWarn")),
        (QStringList { QStringLiteral("Level nicht gueltig : -1"), QStringLiteral("Level nicht gueltig : 7") }));
}

TEST_F(RunLog, LineFormats)
{
    log.Open(QStringLiteral("R0"));
    log.setLogTimeStamp(false);
    // Arguments are numbered through, infos first: 0 to 3 are the infos and 4 to 7 the counts. So
    // %0:s gives "a" and %4:d gives 5. This style ends the line with a blank, the text style does
    // not.
    EXPECT_EQ(lineWith(QStringLiteral("%0:s/%4:d"), fsty_FormatStr), QStringLiteral("T a/5 "));
    // Without a plain "%s" or "%d" the automatic style takes the format as a text.
    EXPECT_EQ(lineWith(QStringLiteral("%0:s/%4:d")), QStringLiteral("T %0:s/%4:d"));
    // An explicit index also moves the position for what follows: after %6:d has printed 7, the
    // plain %d takes argument 7, which is 0.
    EXPECT_EQ(lineWith(QStringLiteral("%s-%s|%6:d %d")), QStringLiteral("T a-b|7 0 "));
    // Width, alignment and precision: "a" is filled to three places on the right, 5 on the left,
    // the count 0 after it becomes "000" through the precision, and a precision of 0 cuts "b" to
    // nothing.
    EXPECT_EQ(lineWith(QStringLiteral("[%-3s][%4:3d][%.3d][%1:.0s]"), fsty_FormatStr),
        QStringLiteral("T [a  ][  5][000][] "));
    EXPECT_EQ(lineWith(QStringLiteral("Wert ::info2:: und ::COUNT3::/::COUNT2::")), QStringLiteral("T Wert b und 7/0"));
    // The "::" makes the automatic style choose placeholders, so the "%s" in the same format stays
    // as plain text.
    EXPECT_EQ(lineWith(QStringLiteral("nur ::INFO2::, nicht %s")), QStringLiteral("T nur b, nicht %s"));
    EXPECT_EQ(lineWith(QStringLiteral("unverändert")), QStringLiteral("T unverändert"));
    EXPECT_EQ(lineWith(QStringLiteral("%s"), fsty_TavekStyle), QStringLiteral("T %s"));
    // An empty format falls back to the default layout, in which the two zero counts disappear.
    EXPECT_EQ(lineWith(QString()), QStringLiteral("T a b c d 5 7 "));
}

TEST_F(RunLog, AFormatThatDoesNotFitItsValuesRaises)
{
    log.Open(QStringLiteral("R0"));
    log.setLineFormat(QStringLiteral("%s/%d"));
    // The plain %d takes the argument after the first %s, which is the second info and not the
    // first count. A string does not fit %d, so the entry raises.
    EXPECT_EQ(exceptionMessageOf([&] { entry(1, QStringLiteral("T"), { QStringLiteral("a") }); }),
        QStringLiteral("Format '%s/%d' invalid or incompatible with argument"));
    // Index 8 lies one past the last argument, 7. The style must be set explicitly, since the
    // automatic choice would write this format as text and nothing would raise.
    log.setLineFormat(QStringLiteral("%8:s"));
    log.setLineFormatStyle(fsty_FormatStr);
    EXPECT_NE(exceptionMessageOf([&] { entry(1, QStringLiteral("T")); }), QStringLiteral("<no exception>"));
}

// The automatic style needs a plain "%s" or "%d" and no "::" to choose the format string;
// otherwise it takes the placeholder style. A style set explicitly is returned unchanged, whatever
// the format contains.
TEST(RunLogFormatStyle, AutoChoosesByTheFormat)
{
    EXPECT_EQ(CalcFormatStyle(fsty_Auto, QStringLiteral("%s")), fsty_FormatStr);
    EXPECT_EQ(CalcFormatStyle(fsty_Auto, QStringLiteral("x %d")), fsty_FormatStr);
    EXPECT_EQ(CalcFormatStyle(fsty_Auto, QStringLiteral("%s ::INFO1::")), fsty_TavekStyle);
    EXPECT_EQ(CalcFormatStyle(fsty_Auto, QStringLiteral("%4:d")), fsty_TavekStyle);
    EXPECT_EQ(CalcFormatStyle(fsty_FormatStr, QStringLiteral("::")), fsty_FormatStr);
    EXPECT_EQ(CalcFormatStyle(fsty_TavekStyle, QStringLiteral("%s")), fsty_TavekStyle);
}

TEST_F(RunLog, NestedLevelsOwnByTheParentsLastEntryAndIndent)
{
    log.Open(QStringLiteral("R0"));
    EXPECT_EQ(simple->events, QStringList { QStringLiteral("Open") });
    entry(1, QStringLiteral("eins"));
    entry(1, QStringLiteral("zwei"));
    // Taken before the inner level opens, because the inner entries must name exactly this entry,
    // the parent's latest, as their owner.
    const QString parentLast = structured->entries.last().id;
    log.Open(QStringLiteral("R1"));
    log.setLogTimeStamp(false);
    entry(1, QStringLiteral("innen"));
    log.Open(QStringLiteral("R2"));
    entry(1, QStringLiteral("tief"));
    const QString level1Last = structured->entries[2].id;
    EXPECT_EQ(log.LevelCount(), 3);
    // Loggers are told of the outermost Open only; inner levels show up for them through indent,
    // stack and owner.
    EXPECT_EQ(simple->events, QStringList { QStringLiteral("Open") });

    const ReceivedEntry &inner = structured->entries[2];
    EXPECT_EQ(inner.tvOwn, parentLast);
    EXPECT_EQ(inner.stack, 1);
    // The running number starts again at 1 in an inner level. The outer count is kept meanwhile,
    // so "drei" gets 3 after both levels have closed.
    EXPECT_EQ(inner.lfdNr, 1);
    EXPECT_EQ(inner.refCode, QStringLiteral("R1"));
    EXPECT_EQ(inner.refCode0, QStringLiteral("R0"));
    EXPECT_EQ(structured->entries[3].tvOwn, level1Last);
    EXPECT_EQ(structured->entries[3].stack, 2);
    // Two blanks of indent per level give four at depth two. The stamp is still there, since the
    // attempt to switch it off was made on an inner level.
    EXPECT_EQ(simple->lines.last(), QStringLiteral("    ") + Stamp + QStringLiteral("tief     "));

    log.Close();
    log.Close();
    entry(1, QStringLiteral("drei"));
    EXPECT_EQ(structured->entries.last().tvOwn, QStringLiteral("-1"));
    EXPECT_EQ(structured->entries.last().stack, 0);
    EXPECT_EQ(structured->entries.last().lfdNr, 3);
    EXPECT_EQ(simple->lines.last(), Stamp + QStringLiteral("drei     "));
    log.Close();
    EXPECT_EQ(simple->events, (QStringList { QStringLiteral("Open"), QStringLiteral("Close") }));
    EXPECT_TRUE(log.RefCode0().isEmpty());
    EXPECT_FALSE(log.isOpen());
}

// The setter has no effect while an inner level is open. The same call works once that level is
// closed and the outermost one is current again.
TEST_F(RunLog, TimeStampChangesOnlyAtTheOutermostLevel)
{
    log.Open(QStringLiteral("R0"));
    log.Open(QStringLiteral("R1"));
    log.setLogTimeStamp(false);
    EXPECT_TRUE(log.LogTimeStamp());
    log.Close();
    log.setLogTimeStamp(false);
    EXPECT_FALSE(log.LogTimeStamp());
}

TEST_F(RunLog, SumsAreWrittenAtEveryCloseWithTheirCounts)
{
    log.Open(QStringLiteral("R0"));
    log.DeclareSumme(QStringLiteral("OK"), QStringLiteral("Erfolgreich"));
    // Codes are compared without regard to case, so this is the same sum again: the first label
    // stays and no second row appears at Close.
    log.DeclareSumme(QStringLiteral("ok"), QStringLiteral("zweites Label"));
    log.IncSumme(QStringLiteral("Ok"));
    entry(1, QStringLiteral("aussen"));
    const QString outerLast = structured->entries.last().id;
    log.Open(QStringLiteral("R1"));
    entry(1, QStringLiteral("innen"));
    const QString innerLast = structured->entries.last().id;
    log.DeclareSumme(QStringLiteral("ERR"), QStringLiteral("Fehler"));
    log.IncSumme(QStringLiteral("ERR"));
    log.IncSumme(QStringLiteral("FEHLT"));
    log.Close();
    // Closing the inner level writes the sum declared outside as well, both marked with depth 1.
    // The undeclared code adds no row, only a warning.
    EXPECT_EQ(simple->sums, (QStringList { QStringLiteral("OK Erfolgreich=1 @1"), QStringLiteral("ERR Fehler=1 @1") }));
    // Sums are rows of their level: owned like its entries, each with an ID of its own.
    EXPECT_EQ(structured->sumOwners.mid(0, 2), (QStringList { outerLast, outerLast }));
    EXPECT_NE(structured->sumIds.value(0), innerLast);
    EXPECT_NE(structured->sumIds.value(0), structured->sumIds.value(1));
    // Writing a sum does not reset it, so this count goes from 1 to 2. ERR also survived the inner
    // Close, which is why the first of the two revocations finds it and only the second one warns.
    log.IncSumme(QStringLiteral("OK"));
    log.RevokeSumme(QStringLiteral("err"));
    log.RevokeSumme(QStringLiteral("err"));
    log.Close();
    EXPECT_EQ(simple->sums.mid(2), QStringList { QStringLiteral("OK Erfolgreich=2 @0") });
    EXPECT_EQ(structured->sumOwners.last(), QStringLiteral("-1"));
    EXPECT_EQ(io.texts(QStringLiteral("IntWarn")),
        (QStringList { QStringLiteral("Protokoll : Summe wurde nicht deklariert : FEHLT"),
            QStringLiteral("Protokoll : Summe nicht gefunden : err") }));
}

// Both calls are reported and have no effect. The declaration is not kept for later either: the
// level opened afterwards closes without a sum.
TEST_F(RunLog, SumsNeedAnOpenLevel)
{
    log.DeclareSumme(QStringLiteral("OK"), QStringLiteral("Erfolgreich"));
    log.IncSumme(QStringLiteral("OK"));
    log.Open(QStringLiteral("R0"));
    log.Close();
    EXPECT_TRUE(simple->sums.isEmpty());
    EXPECT_EQ(io.texts(QStringLiteral("IntWarn")),
        (QStringList { QStringLiteral("Protokoll nicht offen"), QStringLiteral("Protokoll nicht offen") }));
}

// The footer belongs to the level on which it was set. Closing both levels therefore writes it
// once, with the indent of depth one.
TEST_F(RunLog, AFooterIsWrittenWhenItsLevelCloses)
{
    log.Open(QStringLiteral("R0"));
    log.Open(QStringLiteral("R1"));
    log.setFooterFormat(QStringLiteral("Ende"));
    log.Close();
    log.Close();
    EXPECT_EQ(simple->lines, QStringList { QStringLiteral("  FOOTER Ende") });
}

TEST_F(RunLog, MisuseIsReportedAndNeverRaises)
{
    log.Close();
    log.DelLogger(QStringLiteral("X"));
    // Logger names ignore case, so "b" removes the logger added as "B". The lookup that follows
    // returns null without a report, which keeps the message count at two.
    log.DelLogger(QStringLiteral("b"));
    EXPECT_EQ(log.getLogger(QStringLiteral("B")), nullptr);
    EXPECT_EQ(log.getLogger(QStringLiteral("a")), simple);
    ASSERT_EQ(io.messages().size(), 2);
    EXPECT_EQ(io.messages()[0].text, QStringLiteral("TovkProtokoll.Close : kein Protokoll mehr offen"));
    EXPECT_EQ(io.messages()[1].text, QStringLiteral("Protokoll : Logger konnte nicht gefunden werden : X"));
    EXPECT_EQ(io.messages()[1].code, QStringLiteral("PROT_LOGGER_NOT_FOUND"));
}

TEST_F(RunLog, NoPasswordReachesALogger)
{
    log.Open(QStringLiteral("R0"));
    // Three ways of writing a password, spread over the text, an info and the remark, since each
    // of these fields reaches the loggers by itself.
    log.Log(4, QStringLiteral("SQL"), QStringLiteral("ALTER USER u PASSWORD 'Geheim1'"),
        QStringLiteral("CREATE USER x IDENTIFIED BY Geheim2"), QString(), QString(), QString(), 0, 0, 0, 0,
        QStringLiteral("update t set passwort = 'Geheim3'"), QString(), QString(), QString());
    const ReceivedEntry &e = structured->entries[0];
    const QString all = simple->lines.join(u'|') + e.bez + e.infos.join(u'|') + e.bem;
    for (const char *secret : { "Geheim1", "Geheim2", "Geheim3" })
        EXPECT_FALSE(all.contains(QString::fromLatin1(secret))) << all.toStdString();
    // The value is replaced together with its quotes, while the rest of the statement stays
    // readable.
    EXPECT_EQ(e.bem, QStringLiteral("update t set passwort = ***"));
}

// Keeps what it receives in a list that outlives it.
class OutlivingLogger : public TovkCustomLogger {
public:
    explicit OutlivingLogger(QStringList &Out)
        : out(Out)
    {
    }
    void Close() override { out << QStringLiteral("Close"); }
    void WriteSumme(const TovkProtSumme &_Summe, const QString &, const QString &, const QString &, const QString &,
        int _iStack) override
    {
        out << _Summe.Code + QString::number(_iStack);
    }
    // A reference to the test's list, so what is written while the log is being freed can still be
    // read after the logger is gone.
    QStringList &out;
};

TEST(RunLogLifetime, FreeingClosesEveryOpenLevel)
{
    QStringList received;
    auto log = std::make_unique<TovkProtokoll>();
    log->AddLogger(QStringLiteral("R"), new OutlivingLogger(received));
    log->Open(QStringLiteral("R0"));
    log->Open(QStringLiteral("R1"));
    log->DeclareSumme(QStringLiteral("N"), QStringLiteral("Anzahl"));
    // Freeing closes from the inside out: the sum is written at depth 1, then at depth 0, and the
    // logger's Close comes last. A sum that was never increased is written too.
    log.reset();
    EXPECT_EQ(received, (QStringList { QStringLiteral("N1"), QStringLiteral("N0"), QStringLiteral("Close") }));
}

} // namespace
