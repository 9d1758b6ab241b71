// Number formats on PostgreSQL: masks and counter patterns of a format row, the client's own row, parent kinds,
// missing kinds and rows, a control that is no mask edit, the next code from the number table, and values that
// reach the server as data.
#include "lib/controls/MaskNumberFormats.h"

#include "lib/controls/NumberFormats.h"
#include "lib/controls/ovkDBMaskEdit.h"
#include "lib/controls/ovkMaskEdit.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/macros/MacroHooks.h"
#include "lib/macros/RunningNumberMacros.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"

#include <QLabel>

namespace {

// Number kinds and format rows are written to a database once for the suite, and each test turns
// them into masks and codes. init looks up the format of a kind and fills the fields of the edit;
// next reads those fields and draws from the number table vis_s99, so init has to come first. The
// tests share the database: they leave the format rows as they are, while vis_s99 is emptied
// before each test. The connection, the hooks and the global client are set around or within a
// test.
class NumberFormats : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        // The raw string keeps the backslashes of the masks. Kind 12 has parent 11, whose flag is
        // 1, so it uses the rows of 11; kind 13 has parent 10, whose flag is 0, so it uses its own
        // row 4. Kind 11 has two rows, one for all clients (-1) and one for client 5.
        createDatabase(R"SQL(
            INSERT INTO vis_a010145 (sid, skz, code, a010145_sid0, nummer_fuer_ug_jn) VALUES
                (10, 90, '0101', -1, 0),
                (11, 90, '0102', -1, 1), -- its numbers serve its sub-kinds
                (12, 90, '0103', 11, 0),
                (13, 90, '0104', 10, 0), -- a parent that keeps its numbers
                (14, 90, '0105', -1, 0); -- no format
            INSERT INTO vis_a010146 (sid, axx_table, axx_sid, nummernformat, nummernformat_opt, save_mask, mandant,
                                     fort_kontext, fort_mandant, fort_user, pad_segment, rechtsb, zto0_jn) VALUES
                (1, 'VIS_A010145', 10, '\A\B-::ZZZZ::;weiterer Text', '9999999999;0', '1', -1, 0, 0, 0, 0, 0, 1),
                (2, 'VIS_A010145', 11, 'R!-::ZZZ::', NULL, '0', -1, 1, 0, 0, 0, 1, 0),
                (3, 'VIS_A010145', 11, 'M5-::ZZ::', NULL, '1', 5, 0, 1, 0, 0, 0, 1),
                (4, 'VIS_A010145', 13, 'X-::ZZ::', NULL, '1', -1, 0, 0, 0, 0, 0, 1);
        )SQL");
    }
    void SetUp() override
    {
        // conn and db come from the base fixture, so its set-up runs before they are used.
        RequestFixture::SetUp();
        SetDefaultConnection(conn.get());
        previousHooks = installMacroHooks();
        edit.setObjectName(QStringLiteral("edtCode"));
        // A known mask at the start lets a test tell a mask left alone from one that was emptied.
        edit.setEditMask(QStringLiteral("9;1;_"));
        // Ranges drawn by an earlier test would go on counting; "R-001" and "M5-01" below need an
        // empty table.
        db->exec(QStringLiteral("DELETE FROM vis_s99"));
    }
    void TearDown() override
    {
        installDataRequestHooks(previousHooks);
        installRunningNumberSource({});
        // The default connection is a plain pointer to the fixture's connection, so it is cleared
        // before the base takes that down.
        SetDefaultConnection(nullptr);
        RequestFixture::TearDown();
    }

    bool init(const char *kind, bool showError = true)
    {
        return InitNumberMask(conn.get(), QString::fromLatin1(kind), &edit, showError, QStringLiteral("90"));
    }
    // A peek shows the next code without using it up. The code is empty when none can be given.
    QString next(bool peek = false)
    {
        QString number;
        GetNextMaskNumber(conn.get(), &edit, QStringLiteral("-1"), QString(), QString(), peek, 1, 0, number);
        return number;
    }
    QString formatText(const QString &table, const QString &sid, const QString &client)
    {
        QString text;
        GetNumberFormatText(conn.get(), table, sid, client, text);
        // The fields are separated by the character with code 2, shown here as "|". Their order is
        // mask, alternative mask, counter pattern, the three range flags and the client.
        return text.replace(QChar(2), u'|');
    }

    DataRequestHooks previousHooks;
    TovkMaskEdit edit;
};

} // namespace

TEST_F(NumberFormats, AFormatGivesTheMaskTheAlternativeMaskAndTheCounterPattern)
{
    EXPECT_TRUE(init("0101"));
    EXPECT_EQ(edit.sAxx_Table, "VIS_A010145");
    EXPECT_EQ(edit.sAxx_SID, "10");
    // ZZZZ becomes four required digits because zto0_jn is 1, the colons drop out, and ";1" comes
    // from save_mask. The text behind the ";" of the format is not used.
    EXPECT_EQ(edit.EditMask(), "\\A\\B-0000;1;.");
    EXPECT_EQ(edit.sMaskEdit, "\\A\\B-0000;1;.");
    // The row has "9999999999;0", but its "0" is dropped and save_mask gives the "1".
    EXPECT_EQ(edit.sMaskOpt, "9999999999;1;.") << "only the first item of the format counts";
    EXPECT_EQ(edit.sMaskCounter, "\\A\\B-::ZZZZ::");
    EXPECT_EQ(edit.sMandantSID, "-1");
    EXPECT_FALSE(edit.bFort_kontext || edit.bFort_mandant || edit.bFort_user);
    EXPECT_TRUE(io.texts("Error").isEmpty());
}

TEST_F(NumberFormats, TheDataAwareMaskEditTakesAFormatAsWell)
{
    TovkDBMaskEdit dbEdit;
    EXPECT_TRUE(InitNumberMask(conn.get(), QStringLiteral("0101"), &dbEdit, true, QStringLiteral("90")));
    EXPECT_EQ(dbEdit.EditMask(), "\\A\\B-0000;1;.");
    EXPECT_EQ(dbEdit.sMaskOpt, "9999999999;1;.");
    // next_sid holds the last number used, so 4 leads to 0005.
    db->exec(QStringLiteral(
        "INSERT INTO vis_s99 (id, tabellenname, code, next_sid) VALUES ('N10', 'VIS_A010145', '10', 4)"));
    QString number;
    GetNextMaskNumber(conn.get(), &dbEdit, QStringLiteral("-1"), QString(), QString(), false, 1, 0, number);
    EXPECT_EQ(number, "AB-0005");
}

TEST_F(NumberFormats, TheNextCodeTakesTheRunningNumberOfTheNumberTable)
{
    ASSERT_TRUE(init("0101"));
    db->exec(QStringLiteral(
        "INSERT INTO vis_s99 (id, tabellenname, code, next_sid) VALUES ('N10', 'VIS_A010145', '10', 16)"));
    EXPECT_EQ(next(true), "AB-0017") << "a peek";
    // The peek gave 17 but left the row at 16, so the first real draw gives 17 again and the
    // second 18.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT next_sid FROM vis_s99 WHERE id = 'N10'")), "16");
    EXPECT_EQ(next(), "AB-0017");
    EXPECT_EQ(next(), "AB-0018");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT next_sid FROM vis_s99 WHERE id = 'N10'")), "18");
}

TEST_F(NumberFormats, ARightAlignedFormatBeginsWithTheMarkAndLosesTheMarksOfItsText)
{
    // Kind 11 also has a row for client 5; with -1 the row for all clients is certain to apply.
    setGlo("GloMandantSID", QStringLiteral("-1"));
    EXPECT_TRUE(init("0103")) << "the parent's numbers serve the sub-kind";
    EXPECT_EQ(edit.sAxx_SID, "11");
    // The row has "R!-": the "!" leaves the text and goes to the front, where it makes the mask
    // right-aligned. save_mask 0 gives the ";0".
    EXPECT_EQ(edit.EditMask(), "!R-999;0;.") << "optional digits without zto0_jn";
    EXPECT_EQ(edit.sMaskCounter, "R-::ZZZ::");
    EXPECT_TRUE(edit.bFort_kontext);
    // Per context: the prepared pattern is the filter of the range.
    EXPECT_EQ(next(), "R-001");
    // The table was empty, so the draw itself created this range. Its number is padded to three
    // digits although the mask has them optional.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT filter FROM vis_s99 WHERE code = '11'")), "R-::ZZZ::");
}

TEST_F(NumberFormats, TheClientsOwnRowComesBeforeTheRowForAllClients)
{
    setGlo("GloMandantSID", QStringLiteral("5"));
    EXPECT_TRUE(init("0102"));
    EXPECT_EQ(edit.EditMask(), "M5-00;1;.");
    EXPECT_EQ(edit.sMandantSID, "5");
    EXPECT_TRUE(edit.bFort_mandant);
    EXPECT_EQ(next(), "M5-01");
    // The range is kept per client, so the row created by the draw carries client 5.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT mandant FROM vis_s99 WHERE code = '11'")), "5");

    // Client 7 has no row of its own, so the lookup falls back to the one for all clients.
    setGlo("GloMandantSID", QStringLiteral("7"));
    EXPECT_TRUE(init("0102"));
    EXPECT_EQ(edit.EditMask(), "!R-999;0;.");
    EXPECT_EQ(edit.sMandantSID, "-1");
}

TEST_F(NumberFormats, ABlankClientSelectsTheRowsForAllClientsOnly)
{
    setGlo("GloMandantSID", QString());
    // nummernformat_opt is NULL in this row, yet the alternative mask still gets the "!" and the
    // fields, which gives "!;0;.".
    EXPECT_EQ(formatText(QStringLiteral("VIS_A010145"), QStringLiteral("11"), QString()),
        "!R-999;0;.|!;0;.|R-::ZZZ::|1|0|0|-1");
    EXPECT_EQ(formatText(QStringLiteral("VIS_A010145"), QStringLiteral("11"), QStringLiteral("5")),
        "M5-00;1;.|;1;.|M5-::ZZ::|0|1|0|5");
    // A blank client must not lead to a malformed statement, which would show up here.
    EXPECT_TRUE(sqlErrors.isEmpty());
}

TEST_F(NumberFormats, QuotesInTableAndClientStayData)
{
    // If the text became part of the statement, the row of client 5 could match. As it is no
    // number, the row for all clients is taken.
    EXPECT_EQ(formatText(QStringLiteral("VIS_A010145"), QStringLiteral("11"), QStringLiteral("5) or (1=1")),
        "!R-999;0;.|!;0;.|R-::ZZZ::|1|0|0|-1")
        << "a client that is no number has no rows of its own";
    EXPECT_EQ(formatText(QStringLiteral("VIS_A010145"), QStringLiteral("11"), QStringLiteral("5' or '1'='1")),
        "!R-999;0;.|!;0;.|R-::ZZZ::|1|0|0|-1");
    // The whole text is compared as a table name and matches no row, so the result is empty.
    EXPECT_EQ(
        formatText(QStringLiteral("x' or axx_sid = 11 or 'a'='b"), QStringLiteral("11"), QStringLiteral("5")), "");
    EXPECT_EQ(formatText(QStringLiteral("VIS_A010145"), QStringLiteral("11 or 1=1"), QStringLiteral("5")), "");
    // Without this check an empty result could also come from a statement that failed.
    EXPECT_TRUE(sqlErrors.isEmpty());
}

TEST_F(NumberFormats, AParentThatKeepsItsNumbersIsNotUsed)
{
    // The parent has a format of its own, "AB-", so the "X-" mask shows that the lookup stayed
    // with kind 13.
    EXPECT_TRUE(init("0104"));
    EXPECT_EQ(edit.sAxx_SID, "13");
    EXPECT_EQ(edit.EditMask(), "X-00;1;.");
}

TEST_F(NumberFormats, AMissingKindIsReportedAndLeavesTheMask)
{
    EXPECT_FALSE(init("0999"));
    EXPECT_EQ(io.texts("Error"),
        QStringList { "Die Nummernart '0999' wurde nicht gefunden. Die Eingabemaske konnte nicht initialisiert "
                      "werden. (edtCode)" });
    EXPECT_EQ(edit.EditMask(), "9;1;_");
    // The table is set even though the kind is missing; the "-1" as its number is what marks the
    // edit as having none.
    EXPECT_EQ(edit.sAxx_Table, "VIS_A010145");
    EXPECT_EQ(edit.sAxx_SID, "-1");
    EXPECT_EQ(next(), "") << "an edit without number kind gives no code";

    // The first call left its message in the list, which would hide whether the second stays
    // silent.
    io.clear();
    EXPECT_FALSE(init("0999", false));
    EXPECT_TRUE(io.texts("Error").isEmpty());
}

TEST_F(NumberFormats, AMissingFormatRowEmptiesTheFieldsAndTheMask)
{
    // A successful call first fills the fields, so the checks below show that they are emptied and
    // were not just blank from the start.
    ASSERT_TRUE(init("0101"));
    EXPECT_FALSE(init("0105"));
    EXPECT_EQ(edit.EditMask(), "");
    EXPECT_EQ(edit.sMaskEdit, "");
    EXPECT_EQ(edit.sMaskOpt, "");
    EXPECT_EQ(edit.sMaskCounter, "");
    EXPECT_EQ(edit.sAxx_Table, "") << "cleared on failure";
    EXPECT_EQ(edit.sAxx_SID, "");
    EXPECT_EQ(next(), "");
    // A kind without a format row fails silently even with showError on, unlike a kind that does
    // not exist.
    EXPECT_TRUE(io.texts("Error").isEmpty());
}

TEST_F(NumberFormats, AControlThatIsNoMaskEditIsReportedWhateverShowErrorSays)
{
    QLabel label;
    label.setObjectName(QStringLiteral("lblCode"));
    EXPECT_FALSE(InitNumberMask(conn.get(), QStringLiteral("0101"), &label, false, QStringLiteral("90")));
    EXPECT_EQ(io.texts("Error"), QStringList { "lblCode ist kein güliges Masken-Steuerelement" });
    // Starts with a text so that the empty result proves the output is cleared and not left alone.
    QString number = QStringLiteral("alt");
    GetNextMaskNumber(conn.get(), &label, QStringLiteral("-1"), QString(), QString(), false, 1, 0, number);
    EXPECT_EQ(number, "");
}

TEST_F(NumberFormats, ANumberThatCannotBeDrawnGivesNoCode)
{
    ASSERT_TRUE(init("0101"));
    // The last number used equals max_sid, so the range is used up and the draw has to fail.
    db->exec(QStringLiteral(
        "INSERT INTO vis_s99 (id, tabellenname, code, next_sid, max_sid) VALUES ('N10', 'VIS_A010145', '10', 5, 5)"));
    EXPECT_EQ(next(), "");
    ASSERT_FALSE(io.texts("Error").isEmpty());
    // Only the start of the last message is compared; it names the counter part without the
    // literals around it, and the table.
    EXPECT_TRUE(io.texts("Error").last().startsWith("Es konnte keine laufende Nummer generiert werden: ::ZZZZ::, "
                                                    "VIS_A010145, "));
}
