// New business types of an establishment on the real cluster: which calls add a row, the main flags of kinds 2 and
// 3, the running number, the registration dates, own data sources applied against the caller's row posted, and an
// establishment key that is data, not SQL.
#include "lib/macros/BACreation.h"

#include "lib/source/BoundValues.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/DateTimeValue.h"
#include "platform/dataset/DataSet.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

namespace {

const TDateTime today = encodeDateTime(2026, 12, 14);

class BACreation : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        createDatabase(R"(
            INSERT INTO vis_a010108 (sid, skz, code) VALUES (101, 1, 'A1'), (201, 2, 'B1'), (202, 2, 'B2'),
                (306, 3, '0607'), (307, 3, '0608'), (308, 3, '0609'), (309, 3, '0610'), (501, 5, 'E1'),
                (502, 2, 'A1');
        )");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        setGlo("GloUserSID", QStringLiteral("5"));
        setGlo("GloMandantSID", QStringLiteral("1"));
    }
    // An establishment registered on 01.03.2026, entered on insDate (today unless told).
    static void establishment(
        const QString &id, const char *insDate = "2026-12-14 09:30:00", const char *abmeldung = nullptr)
    {
        db->exec(QStringLiteral("INSERT INTO vis_d0101 (id, skz, anmeldung, abmeldung, ins_date) VALUES ('%1', 1, "
                                "'2026-03-01', %2, '%3')")
                     .arg(QString(id).replace(u'\'', QStringLiteral("''")),
                         abmeldung ? u'\'' + QString::fromLatin1(abmeldung) + u'\'' : QStringLiteral("NULL"),
                         QString::fromLatin1(insDate)));
    }
    static void existingBA(
        const QString &d0101, int sid, int hauptn, const char *abgemeldet = nullptr, int coden = 1, int deleted = 0)
    {
        db->exec(QStringLiteral("INSERT INTO vis_d010101 (d0101_id, a010108_sid, hauptn, abgemeldet, coden, deleted) "
                                "VALUES ('%1', %2, %3, %4, %5, %6)")
                     .arg(d0101)
                     .arg(sid)
                     .arg(hauptn)
                     .arg(abgemeldet ? u'\'' + QString::fromLatin1(abgemeldet) + u'\'' : QStringLiteral("NULL"))
                     .arg(coden)
                     .arg(deleted));
    }
    bool create(const QString &d0101, int kind, const QString &code, bool required = false)
    {
        return createBA(conn.get(), nullptr, nullptr, d0101, kind, code, required, today);
    }
    // A column of the establishment's newest live business type (the one with the highest CODEN).
    QString newest(const QString &d0101, const char *column) const
    {
        return db->scalar(QStringLiteral("SELECT %1 FROM vis_d010101 WHERE d0101_id = '%2' AND deleted = 0 "
                                         "ORDER BY coden DESC LIMIT 1")
                              .arg(QString::fromLatin1(column), d0101));
    }
    int count(const QString &d0101) const
    {
        return db->scalar(QStringLiteral("SELECT count(*) FROM vis_d010101 WHERE d0101_id = '%1'").arg(d0101)).toInt();
    }
};

TEST_F(BACreation, TheKindAndARequiredCodeDecideWhetherARowIsAdded)
{
    const struct {
        int kind;
        const char *code;
        bool required;
        bool added;
        const char *sid;
    } cases[] = {
        { 0, "A1", false, false, nullptr }, { 1, "A1", false, true, "101" }, { 1, "A1", true, true, "101" },
        { 1, "", false, true, "-1" }, { 1, "", true, false, nullptr }, { 2, "B1", false, true, "201" },
        { 2, "B1", true, true, "201" }, { 2, "", false, true, "-1" }, { 2, "", true, false, nullptr },
        { 2, "A1", false, true, "502" }, // the code of kind 2, not the one of kind 1
        { 3, "0608", false, true, "307" }, { 3, "0608", true, true, "307" }, { 3, "", false, true, "-1" },
        { 3, "", true, false, nullptr }, { 5, "E1", false, true, "501" }, { 5, "E1", true, true, "501" },
        { 5, "", false, true, "-1" }, { 5, "", true, false, nullptr },
        { 5, "B1", false, true, "-1" }, // no such code of kind 5
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString id = QStringLiteral("K%1").arg(++n);
        establishment(id);
        const std::string trace
            = QStringLiteral("kind %1 code '%2' required %3").arg(c.kind).arg(c.code).arg(c.required).toStdString();
        EXPECT_EQ(create(id, c.kind, QString::fromLatin1(c.code), c.required), c.added) << trace;
        EXPECT_EQ(count(id), c.added ? 1 : 0) << trace;
        if (!c.added)
            continue;
        EXPECT_EQ(newest(id, "a010108_sid"), c.sid) << trace;
        EXPECT_EQ(newest(id, "a010108_skz"), QString::number(c.kind)) << trace;
        EXPECT_EQ(newest(id, "ts_stat_rel_jn"), c.kind == 2 ? "0" : "1") << trace;
        EXPECT_EQ(newest(id, "id0"), newest(id, "id")) << trace;
        EXPECT_EQ(newest(id, "land"), "D") << trace;
        EXPECT_EQ(newest(id, "gewerbsmaessig"), "1") << trace;
        EXPECT_EQ(newest(id, "abw_post"), "0") << trace;
        EXPECT_EQ(newest(id, "deleted"), "0") << trace;
    }
    EXPECT_TRUE(sqlErrors.isEmpty());
}

// Kind 2 is the main type while no registered, active main type of kind 2 is there; kind 3 while no registered main
// type of any kind is there, and then only for the codes 0608 and 0609. Other kinds never are.
TEST_F(BACreation, TheMainFlagOfKinds2And3)
{
    const struct {
        const char *name;
        int existingSid; // 0: none
        int existingMain;
        const char *existingAbgemeldet;
        int existingDeleted;
        int kind;
        const char *code;
        const char *hauptn;
        const char *hauptTnp;
    } cases[] = {
        // kind 2 against registered, active main types of kind 2
        { "2 first", 0, 0, nullptr, 0, 2, "B1", "1", "1" },
        { "2 beside main of kind 2", 201, 1, nullptr, 0, 2, "B2", "0", "0" },
        { "2 beside deregistered main", 201, 1, "2026-06-01", 0, 2, "B2", "1", "1" },
        { "2 beside deleted main", 201, 1, nullptr, 1, 2, "B2", "1", "1" },
        { "2 beside main of kind 3", 307, 1, nullptr, 0, 2, "B2", "1", "1" },
        { "2 beside secondary of kind 2", 201, 0, nullptr, 0, 2, "B2", "1", "1" },
        // kind 3 as the first main type: only 0608 and 0609 are main types
        { "3 first 0607", 0, 0, nullptr, 0, 3, "0607", "0", "1" },
        { "3 first 0608", 0, 0, nullptr, 0, 3, "0608", "1", "1" },
        { "3 first 0609", 0, 0, nullptr, 0, 3, "0609", "1", "1" },
        { "3 first 0610", 0, 0, nullptr, 0, 3, "0610", "0", "1" },
        { "3 first without code", 0, 0, nullptr, 0, 3, "", "1", "1" },
        // kind 3 against registered main types of any kind
        { "3 beside main of kind 2", 201, 1, nullptr, 0, 3, "0608", "0", "0" },
        { "3 beside deregistered main", 307, 1, "2026-06-01", 0, 3, "0608", "1", "1" },
        { "3 beside deleted main", 307, 1, nullptr, 1, 3, "0609", "1", "1" },
        { "3 beside secondary", 306, 0, nullptr, 0, 3, "0607", "0", "1" },
        // never main types
        { "1 first", 0, 0, nullptr, 0, 1, "A1", "0", "0" },
        { "5 first", 0, 0, nullptr, 0, 5, "E1", "0", "0" },
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString id = QStringLiteral("M%1").arg(++n);
        establishment(id);
        if (c.existingSid)
            existingBA(id, c.existingSid, c.existingMain, c.existingAbgemeldet, 1, c.existingDeleted);
        ASSERT_TRUE(create(id, c.kind, QString::fromLatin1(c.code))) << c.name;
        EXPECT_EQ(newest(id, "coden"), c.existingSid && !c.existingDeleted ? "2" : "1") << c.name;
        EXPECT_EQ(newest(id, "hauptn"), c.hauptn) << c.name;
        EXPECT_EQ(newest(id, "haupt_tnp_jn"), c.hauptTnp) << c.name;
    }
}

TEST_F(BACreation, Kind3With0607NeverBecomesTheMainType)
{
    establishment(QStringLiteral("N1"));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(create(QStringLiteral("N1"), 3, QStringLiteral("0607")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM vis_d010101 WHERE d0101_id = 'N1' AND hauptn = 1")), "0");
}

TEST_F(BACreation, TheRunningNumberFollowsTheHighestOfTheLiveRows)
{
    establishment(QStringLiteral("C1"));
    existingBA(QStringLiteral("C1"), 101, 0, nullptr, 4);
    existingBA(QStringLiteral("C1"), 101, 0, nullptr, 2);
    existingBA(QStringLiteral("C1"), 101, 0, nullptr, 9, 1); // deleted rows are not read
    ASSERT_TRUE(create(QStringLiteral("C1"), 1, QStringLiteral("A1")));
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT max(coden) FROM vis_d010101 WHERE d0101_id = 'C1' AND deleted = 0")), "5");
    ASSERT_TRUE(create(QStringLiteral("C1"), 1, QStringLiteral("A1")));
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT max(coden) FROM vis_d010101 WHERE d0101_id = 'C1' AND deleted = 0")), "6");

    establishment(QStringLiteral("C2"));
    ASSERT_TRUE(create(QStringLiteral("C2"), 1, QStringLiteral("A1")));
    EXPECT_EQ(newest(QStringLiteral("C2"), "coden"), "1");
}

// Entered today, the business type counts from the registration; entered earlier, it is registered today and its
// validity start stays open. A deregistration of the establishment is taken over.
TEST_F(BACreation, TheRegistrationDatesFollowTheDayTheEstablishmentWasEntered)
{
    const struct {
        const char *id;
        const char *insDate;
        const char *abmeldung;
        const char *gueltigVon;
        const char *angemeldet;
        const char *abgemeldet;
    } cases[] = {
        { "D1", "2026-12-14 00:00:00", nullptr, "2026-03-01 00:00:00", "2026-03-01 00:00:00", "" },
        { "D2", "2026-12-14 23:59:59", "2026-11-30", "2026-03-01 00:00:00", "2026-03-01 00:00:00",
            "2026-11-30 00:00:00" },
        { "D3", "2026-12-13 23:59:59", nullptr, "", "2026-12-14 00:00:00", "" },
        { "D4", "2025-01-01 08:00:00", "2026-11-30", "", "2026-12-14 00:00:00", "2026-11-30 00:00:00" },
    };
    for (const auto &c : cases) {
        establishment(QString::fromLatin1(c.id), c.insDate, c.abmeldung);
        ASSERT_TRUE(create(QString::fromLatin1(c.id), 1, QStringLiteral("A1"))) << c.id;
        const QString id = QString::fromLatin1(c.id);
        EXPECT_EQ(newest(id, "gueltig_von"), QString::fromLatin1(c.gueltigVon)) << c.id;
        EXPECT_EQ(newest(id, "gueltig_bis"), "9999-01-01 00:00:00") << c.id;
        EXPECT_EQ(newest(id, "aktiv"), "1") << c.id;
        EXPECT_EQ(newest(id, "angemeldet"), QString::fromLatin1(c.angemeldet)) << c.id;
        EXPECT_EQ(newest(id, "abgemeldet"), QString::fromLatin1(c.abgemeldet)) << c.id;
    }
}

// The caller's data sources: the row is posted into the BA data source and stays there until the caller applies.
TEST_F(BACreation, TheCallersDataSourceGetsThePostedRowUnapplied)
{
    establishment(QStringLiteral("P1"));
    existingBA(QStringLiteral("P1"), 307, 1, nullptr, 3);
    auto betrieb = newThrowAwayDataSource(conn.get());
    auto ba = newThrowAwayDataSource(conn.get());
    ASSERT_EQ(data_request(conn.get(), betrieb.get(), QStringLiteral("select * from vis_d0101 where id = :id"),
                  QString(), boundValues({ QStringLiteral("P1") }), true),
        0);
    ASSERT_EQ(data_request(conn.get(), ba.get(),
                  QStringLiteral("select * from vis_d010101 where d0101_id = :id and deleted = 0"), QString(),
                  boundValues({ QStringLiteral("P1") }), true),
        0);

    ASSERT_TRUE(
        createBA(conn.get(), betrieb.get(), ba.get(), QStringLiteral("P1"), 3, QStringLiteral("0609"), true, today));
    EXPECT_EQ(count(QStringLiteral("P1")), 1);
    EXPECT_EQ(ba->DataSet()->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(ba->DataSet()->RecordCount(), 2);
    EXPECT_EQ(ba->asInteger(QStringLiteral("CODEN")), 4);
    EXPECT_EQ(ba->asInteger(QStringLiteral("HAUPTN")), 0); // the main row read beforehand
    EXPECT_EQ(ba->asString(QStringLiteral("D0101_ID")), "P1");
    EXPECT_EQ(ba->asString(QStringLiteral("ID0")), ba->asString(QStringLiteral("ID")));
    EXPECT_FALSE(ba->asString(QStringLiteral("ID")).isEmpty());
}

// A row that cannot be filled is taken back: the caller's data source is not left with a half-filled business
// type that its next apply would write.
TEST_F(BACreation, TheCallersDataSourceKeepsNoHalfFilledRowWhenFillingFails)
{
    establishment(QStringLiteral("P2"));
    existingBA(QStringLiteral("P2"), 307, 1, nullptr, 3);
    auto betrieb = newThrowAwayDataSource(conn.get());
    auto ba = newThrowAwayDataSource(conn.get());
    // Without the day the establishment was entered the row cannot be filled.
    ASSERT_EQ(
        data_request(conn.get(), betrieb.get(), QStringLiteral("select id, anmeldung from vis_d0101 where id = :id"),
            QString(), boundValues({ QStringLiteral("P2") }), true),
        0);
    ASSERT_EQ(data_request(conn.get(), ba.get(),
                  QStringLiteral("select * from vis_d010101 where d0101_id = :id and deleted = 0"), QString(),
                  boundValues({ QStringLiteral("P2") }), true),
        0);

    EXPECT_FALSE(
        createBA(conn.get(), betrieb.get(), ba.get(), QStringLiteral("P2"), 3, QStringLiteral("0609"), true, today));
    EXPECT_EQ(ba->DataSet()->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(ba->DataSet()->RecordCount(), 1);
    EXPECT_EQ(ba->asInteger(QStringLiteral("CODEN")), 3);
}

// The key is bound: a quote in it breaks no statement, and the main row of kind 2 is looked for at that
// establishment only.
TEST_F(BACreation, AKeyHoldingAQuoteIsData)
{
    establishment(QStringLiteral("Q'1"));
    existingBA(QStringLiteral("Q''1"), 201, 1);
    establishment(QStringLiteral("Q'2"));
    ASSERT_TRUE(create(QStringLiteral("Q'1"), 2, QStringLiteral("B1")));
    ASSERT_TRUE(create(QStringLiteral("Q'2"), 2, QStringLiteral("B1")));
    EXPECT_EQ(newest(QStringLiteral("Q''1"), "coden"), "2");
    EXPECT_EQ(newest(QStringLiteral("Q''1"), "hauptn"), "0");
    EXPECT_EQ(newest(QStringLiteral("Q''2"), "hauptn"), "1");
    EXPECT_TRUE(sqlErrors.isEmpty());
}

} // namespace
