// What the import wizard decides, on the real cluster: the rating of the business types against the departments,
// the summary's texts and whether it lets the user finish, and the writing back (all of it or nothing).
#include "plugins/vorlin/VorlinWizard.h"

#include "plugins/vorlin/DuplicateTree.h"

#include "lib/source/ovkDatasource.h"
#include "tests/plugins/vorlin/WizardUserFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"

namespace {

// Stands in the summary when no business type of the notice is accepted, whether its department
// was deselected or it has no accepted rating.
const QString NotTakenText
    = QStringLiteral("Die Betriebsarten (Tätigkeiten) aus der Gewerbemeldung werden nicht übernommen.\r\n");
// Begins the summary whenever canFinish is false in these tests.
const QString Warning = QStringLiteral("Achtung: Die Gewerbemeldung kann nicht verarbeitet werden.\r\n\r\n");

// Each test stages a notice, loads it into a wizard and makes the user's decisions by moving a
// datasource to a row and calling the wizard. The results are read from the wizard's datasources
// and summary or, after SaveNotice, from the tables through value().
class Wizard : public ProcessingFixture {
protected:
    // This hides the static method of the base class, so the base has to be called explicitly, and
    // first, because it provides the database used below.
    static void SetUpTestSuite()
    {
        ProcessingFixture::SetUpTestSuite();
        // The catalogue rows give later checks their numbers: 7 for the risk type and 101 for the
        // duty P1. The trigger looks at the old d0101_id as well as the notice: a test may still
        // set BTS-1 on SAVE-FAIL, since the old value is a different one then, and only the next
        // update of that row raises the error.
        db->exec("INSERT INTO vis_a0115 (sid, code, bez) VALUES (7, 'R1', 'Risiko Lebensmittel');"
                 "INSERT INTO vis_a0101 (sid, skz, code, bez, kurzb) VALUES (101, 1, 'P1', 'Pflicht 1', 'P1');"
                 // The use case of the notice SAVE-FAIL cannot be written.
                 "CREATE FUNCTION refuse_usecase() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                 " IF NEW.d_bts_id = 'SAVE-FAIL' AND OLD.d0101_id = 'BTS-1' THEN RAISE EXCEPTION 'Usecase gesperrt' "
                 "USING ERRCODE = '23514';"
                 " END IF; RETURN NEW; END $$;"
                 "CREATE TRIGGER refuse_usecase BEFORE UPDATE ON ein_d_usecase FOR EACH ROW EXECUTE FUNCTION "
                 "refuse_usecase()");
    }
    void SetUp() override
    {
        ProcessingFixture::SetUp();
        grantWizardUser();
    }
    // Stages the notice with the trade number "GEW-" plus its id, so WZ-SUM gets GEW-WZ-SUM, and
    // returns a wizard that has loaded it.
    std::unique_ptr<VorlinWizard> loaded(const Notice &n, const QString &afterSql = {})
    {
        stage(n, QStringLiteral("GEW-") + n.btsId);
        // Runs between staging and loading: its statements need the staged rows, and the wizard
        // has to find the changed state when it loads.
        if (!afterSql.isEmpty())
            db->exec(afterSql);
        auto wizard = std::make_unique<VorlinWizard>(conn.get());
        wizard->load(n.btsId);
        return wizard;
    }
    // Moves the current row of the source. ToggleDepartment, ChooseDuplicate and DropBusinessType
    // work on the current row, so a test locates the row before it calls them; a false result
    // means that no row matched.
    static bool locate(TovkDatasource *Source, const QString &Field, const QString &Value)
    {
        return Source->locate(Field, Value);
    }
    // Questions are answered from a queue, so an answer has to be put in before the call that
    // asks.
    InstalledScriptedIO io;
};

TEST_F(Wizard, BusinessTypesOfTheUsersDepartmentsSelectTheirDepartmentsAndAreTaken)
{
    const auto wizard = loaded(notice(QStringLiteral("WZ-RATE")));
    // The user may work on D and H, but the bakery's business type belongs to D alone, so only D
    // is preselected.
    EXPECT_EQ(wizard->FB_Mandant_ALL, "DH");
    EXPECT_EQ(wizard->FB_Mandant_Select, "D");
    EXPECT_EQ(wizard->dsBA->asInteger("fb_ok"), 1);
    // With no duplicate candidates the wizard opens on the business types; with candidates it
    // opens on tsBtrDub.
    EXPECT_EQ(wizard->startPage(), WizardPage::tsBA);

    // Dropping the only department greys the business type; the summary refuses in red.
    ASSERT_TRUE(locate(wizard->dsA0101_06.get(), "fb", "D"));
    // Deselecting D, the current row, leaves no letter selected. The business type's rating falls
    // from 1 to 0 with it, without a separate call.
    wizard->ToggleDepartment(VorlinWizard::DepartmentAction::Deselect);
    EXPECT_EQ(wizard->FB_Mandant_Select, "");
    EXPECT_EQ(wizard->dsBA->asInteger("fb_ok"), 0);
    const WizardSummary summary = wizard->BuildSummary();
    EXPECT_FALSE(summary.canFinish);
    EXPECT_EQ(summary.text, Warning + NotTakenText + "Es werden keine zusätzlichen Fachbereiche angelegt.\r\n");
}

// The operator's town in the panel names a foreign country by its name from the country catalogue; a country the
// catalogue does not know keeps its number, and Germany is not named.
TEST_F(Wizard, TheOperatorsTownNamesAForeignCountryByItsName)
{
    // Rows that the catalogue already holds are left alone, so the test does not depend on what
    // was loaded before it.
    db->exec("INSERT INTO glo_a24 (sid, iso, bez) VALUES (40, '040', 'Österreich'), (276, '276', 'Deutschland') "
             "ON CONFLICT (sid) DO NOTHING");
    struct Case {
        const char *id;
        const char *country;
        QString town;
    };
    // 040 is found and gives the name in brackets, 999 has no row and keeps its number, and 276
    // adds nothing although the catalogue has a row for it.
    const QList<Case> cases {
        { "WZ-LAND-AT", "040", "Eutin (Österreich)" },
        { "WZ-LAND-XX", "999", "Eutin (999)" },
        { "WZ-LAND-DE", "276", "Eutin" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromLatin1(c.id);
        // Goes from the notice through its function "Betreiber" to the linked postal address, so
        // that the operator's address is changed and not the establishment's.
        const auto wizard = loaded(notice(id),
            QStringLiteral("UPDATE ein_d_postadresse SET iso_nr = '%1' WHERE d_adr_id IN (SELECT fa.d_adr_id "
                           "FROM ein_r_fkt_adr fa JOIN ein_d_funktion f ON f.id = fa.d_fkt_id "
                           "WHERE f.d_bts_id = '%2' AND f.typ = 'Betreiber' AND fa.typ = 'Postadresse')")
                .arg(QString::fromLatin1(c.country), id));
        // No duplicate was chosen, so the operator panel shows the notice's own operator.
        const WizardPanels panels = wizard->ShowDubletten(WizardPage::tsBA);
        ASSERT_NE(panels.operatorSource, nullptr);
        EXPECT_EQ(panels.operatorSource->asString("ort"), c.town);
    }
}

// The first inspection is planned only with a number of days: switched on without one, the department is created
// without a first inspection, instead of with one on the day of the import.
TEST_F(Wizard, AFirstInspectionSwitchedOnWithoutItsDaysPlansNone)
{
    host->setSetting("Termine", "LM", "Erstkontrolltermin_JN", "1");
    struct Case {
        const char *id;
        QString days; // null: not set
        QString line;
        QString saved;
    };
    // A zero counts as a number of days and plans the inspection for day 0. An empty and an unset
    // value both plan none: no line in the summary and NULL in the table.
    const QList<Case> cases {
        { "WZ-TAGE-14", "14", "    Erstkontrolltermin in 14 Tagen\r\n", "14" },
        { "WZ-TAGE-0", "0", "    Erstkontrolltermin in 0 Tagen\r\n", "0" },
        { "WZ-TAGE-LEER", "", "", "null" },
        { "WZ-TAGE-NULL", {}, "", "null" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        if (c.days.isNull())
            host->setSetting("Termine", "LM", "Erstkontrolltermin_Tage", QString());
        else
            host->setSetting("Termine", "LM", "Erstkontrolltermin_Tage", c.days);
        // The days are set before the wizard is loaded, and each case has its own notice, so the
        // row saved by one case cannot satisfy the check of the next.
        const QString id = QString::fromLatin1(c.id);
        const auto wizard = loaded(notice(id));
        const WizardSummary s = wizard->BuildSummary();
        // Comparing the end of the text also covers the cases without a line: there the summary
        // has to stop right after the department's name.
        EXPECT_TRUE(s.text.endsWith(" - Lebensmittelüberwachung\r\n" + c.line)) << s.text.toStdString();
        QString error;
        ASSERT_EQ(wizard->SaveNotice(error), 1) << error.toStdString();
        // NULL is turned into the word 'null' so that it can be told apart from a stored 0.
        EXPECT_EQ(value("SELECT coalesce(CAST(erstkontrolle_tage AS text), 'null') v FROM ein_d_fachbereiche "
                        "WHERE d_bts_id = :ID",
                      { id }),
            c.saved);
    }
}

TEST_F(Wizard, SummaryTextsForEachAcceptanceOfBusinessTypesAndDepartments)
{
    // The two settings are given differently: the risk type by its number, 7, and the duty by its
    // code, P1, which the wizard resolves to the number 101.
    host->setSetting("Fristen", "LM", "RisikoArt", "7");
    host->setSetting("Fristen", "LM", "Pflicht", "P1");
    host->setSetting("Termine", "LM", "Erstkontrolltermin_JN", "1");
    host->setSetting("Termine", "LM", "Erstkontrolltermin_Tage", "1");
    // One day has a wording of its own, "in einem Tag", where other numbers read "in 14 Tagen".
    const QString created = "Es werden folgende Fachbereiche angelegt:\r\n - Lebensmittelüberwachung\r\n"
                            "    Erstkontrolltermin in einem Tag\r\n    Risikobeurteilungsart: Risiko Lebensmittel\r\n";
    const QString taken = "Es werden folgende Betriebsarten (Tätigkeiten) aus der Gewerbemeldung übernommen:\r\n"
                          " - 0101 Bäckerei\r\n\r\n";
    const QString l1 = "Der Betreiber und die Betriebsstätte aus der Gewerbemeldung werden angelegt.\r\n"
                       "Die Gewerbenummer wird übernommen: GEW-WZ-SUM\r\n";
    {
        SCOPED_TRACE("B and D");
        const auto wizard = loaded(notice(QStringLiteral("WZ-SUM")));
        const WizardSummary s = wizard->BuildSummary();
        EXPECT_TRUE(s.canFinish);
        // The full text is compared, so the order counts as well: operator and establishment,
        // trade number, business types, departments.
        EXPECT_EQ(s.text, l1 + taken + created);
        ASSERT_TRUE(locate(wizard->dsA0101_06.get(), "fb", "D"));
        // The numbers behind the texts: 101 is the row with the code P1, and 7 is the risk type
        // named in the summary.
        EXPECT_EQ(wizard->dsA0101_06->asInteger("A0101_01_SID"), 101);
        EXPECT_EQ(wizard->dsA0101_06->asInteger("A0115_SID"), 7);
    }
    {
        SCOPED_TRACE("not B, D");
        Notice n = notice(QStringLiteral("WZ-NB"));
        n.businessType = QStringLiteral("Verkauf von Waren aller Art");
        const auto wizard = loaded(n);
        EXPECT_EQ(wizard->startPage(), WizardPage::tsBA);
        // The rating is 2 for this business type, against 1 for the accepted bakery and 0 for a
        // type whose department is not selected.
        EXPECT_EQ(wizard->dsBA->asInteger("fb_ok"), 2);
        ASSERT_TRUE(locate(wizard->dsA0101_06.get(), "fb", "H"));
        wizard->ToggleDepartment(VorlinWizard::DepartmentAction::Toggle);
        const WizardSummary s = wizard->BuildSummary();
        EXPECT_FALSE(s.canFinish);
        // The refusal stops after the business types. Neither a list of departments nor the
        // sentence that none is created follows, unlike in the case where D is deselected.
        EXPECT_EQ(s.text, Warning + NotTakenText);
    }
    {
        SCOPED_TRACE("B, not D: every department an existing one has no new department, none selected is refused");
        const auto wizard = loaded(notice(QStringLiteral("WZ-ND")));
        ASSERT_TRUE(locate(wizard->dsA0101_06.get(), "fb", "D"));
        // D was preselected through the business type, so toggling it switches it off and leaves
        // no department.
        wizard->ToggleDepartment(VorlinWizard::DepartmentAction::Toggle);
        ASSERT_TRUE(locate(wizard->dsBA.get(), "code", "0101"));
        // The business type keeps its catalogue type but no longer counts.
        const WizardSummary s = wizard->BuildSummary();
        EXPECT_FALSE(s.canFinish);
        EXPECT_TRUE(s.text.startsWith(Warning));
        EXPECT_TRUE(s.text.endsWith("Es werden keine zusätzlichen Fachbereiche angelegt.\r\n"));
    }
}

TEST_F(Wizard, AnExistingEstablishmentLocksItsDepartmentsAndSkipsTheDistrictsBothWays)
{
    // The notice names the register's bakery, which has the department D already.
    const auto wizard = loaded(notice(QStringLiteral("WZ-LOCK")),
        "UPDATE vis_d0101 SET fb = 'D' WHERE id = 'BTS-1';"
        "UPDATE ein_d_usecase SET d0101_id = 'BTS-1' WHERE d_bts_id = 'WZ-LOCK'");
    // Everything below depends on the notice being tied to BTS-1, so the test stops here if it is
    // not.
    ASSERT_TRUE(wizard->namesRegisterEstablishment());
    ASSERT_TRUE(locate(wizard->dsA0101_06.get(), "fb", "D"));
    // D is locked because the establishment already has it, and it counts as selected all the
    // same.
    EXPECT_EQ(wizard->dsA0101_06->asInteger("readonly"), 1);
    EXPECT_EQ(wizard->FB_Mandant_Select, "D");
    const WizardPages pages = wizard->pages();
    // The only selected department exists already, so there is nothing to set up for a new one.
    // The page order then goes from the business types straight to the summary, and back the same
    // way.
    EXPECT_FALSE(pages.newDepartments);
    EXPECT_EQ(pageAfter(WizardPage::tsBA, 1, pages), WizardPage::tsZusammenfassung);
    EXPECT_EQ(pageAfter(WizardPage::tsZusammenfassung, -1, pages), WizardPage::tsBA);

    // A locked department cannot be dropped.
    wizard->ToggleDepartment(VorlinWizard::DepartmentAction::Deselect);
    // The refusal is a message without a question, so no answer is scripted, and the selection
    // stays at 1.
    EXPECT_EQ(io.texts("Info"), QStringList { "Der Fachbereich kann nicht abgewählt werden." });
    EXPECT_EQ(wizard->dsA0101_06->asInteger("auswahl"), 1);

    // Releasing the lock rates again with the letters as they are now.
    wizard->LockDepartments(QString());
    // D was selected only through the lock, so releasing it takes away the selection too. The
    // selected letters go from "D" to "", and the rating of the business type drops to 0.
    EXPECT_EQ(wizard->dsA0101_06->asInteger("readonly"), 0);
    EXPECT_EQ(wizard->dsA0101_06->asInteger("auswahl"), 0);
    EXPECT_EQ(wizard->FB_Mandant_Select, "");
    EXPECT_EQ(wizard->dsBA->asInteger("fb_ok"), 0);
}

TEST_F(Wizard, SaveNoticeWritesTheDecisionsOfAnUntiedNotice)
{
    // The package marks a notice without a register establishment with -1.
    const auto wizard = loaded(
        notice(QStringLiteral("WZ-SAVE")), "UPDATE ein_d_usecase SET d0101_id = '-1' WHERE d_bts_id = 'WZ-SAVE'");
    // Makes sure the notice really carries the marker when it is saved; with a NULL there the test
    // would pass without covering the case.
    ASSERT_EQ(value("SELECT d0101_id v FROM ein_d_usecase WHERE d_bts_id = 'WZ-SAVE'"), "-1");
    QString error;
    // SaveNotice returns 1 for a saved notice and leaves the error text empty.
    EXPECT_EQ(wizard->SaveNotice(error), 1);
    EXPECT_EQ(error, "");
    // Joining all rows into one text checks their number as well: a second department would appear
    // after a comma.
    EXPECT_EQ(value("SELECT string_agg(code || ':' || a0101_06_sid, ',') v FROM ein_d_fachbereiche "
                    "WHERE d_bts_id = 'WZ-SAVE'"),
        "D:601");
    EXPECT_EQ(value("SELECT art || ':' || code v FROM ein_d_betriebsart WHERE d_bts_id = 'WZ-SAVE'"), "TAVEK:0101");
}

TEST_F(Wizard, SaveNoticeOfANoticeGoneOrProcessedMeanwhileWritesNothing)
{
    // A notice that is gone gives 0 and one already processed gives -1, so the caller can tell the
    // two apart.
    struct Case {
        const char *id;
        const char *change;
        int result;
    } cases[] = {
        { "WZ-GONE", "DELETE FROM ein_d_usecase WHERE d_bts_id = 'WZ-GONE'", 0 },
        { "WZ-DONE", "UPDATE ein_d_usecase SET deleted = 1 WHERE d_bts_id = 'WZ-DONE'", -1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const auto wizard = loaded(notice(QLatin1String(c.id)));
        // The change comes after loading, so the wizard still holds the notice as open. SaveNotice
        // has to look at the stored state again to notice it.
        db->exec(QLatin1String(c.change));
        QString error;
        EXPECT_EQ(wizard->SaveNotice(error), c.result);
        EXPECT_EQ(
            value("SELECT count(*) v FROM ein_d_fachbereiche WHERE d_bts_id = :ID", { QLatin1String(c.id) }), "0");
        // The operator must not have been linked to the register either, which a filled ref_id
        // would show.
        EXPECT_EQ(value("SELECT count(*) v FROM ein_d_person p JOIN ein_d_funktion f ON f.d_pers_id = p.id "
                        "WHERE f.d_bts_id = :ID AND p.ref_id IS NOT NULL",
                      { QLatin1String(c.id) }),
            "0");
    }
}

TEST_F(Wizard, AFailedStatementOfSaveNoticeLeavesNoTraceAndReportsTheDatabasesText)
{
    // The use case must carry BTS-1 before the save, as the trigger refuses the update only with
    // that old value.
    const auto wizard = loaded(notice(QStringLiteral("SAVE-FAIL")),
        "UPDATE ein_d_usecase SET d0101_id = 'BTS-1' WHERE d_bts_id = 'SAVE-FAIL'");
    ASSERT_TRUE(wizard->namesRegisterEstablishment());
    QString error;
    EXPECT_NE(wizard->SaveNotice(error), 1);
    // The text raised in the trigger has to reach the caller, so that the user sees the database's
    // reason.
    EXPECT_TRUE(error.contains("Usecase gesperrt")) << error.toStdString();
    // The establishment and the protocol were written before the use case failed: both are undone.
    EXPECT_EQ(value("SELECT coalesce(ref_id, '<null>') v FROM ein_d_betriebsstaette WHERE id = 'SAVE-FAIL'"), "<null>");
    // The protocol is back at the -1 it was staged with.
    EXPECT_EQ(value("SELECT d0101_id v FROM ein_d_protokoll WHERE d_bts_id = 'SAVE-FAIL'"), "-1");
    EXPECT_EQ(value("SELECT count(*) v FROM ein_d_fachbereiche WHERE d_bts_id = 'SAVE-FAIL'"), "0");
    // The connection goes on working.
    EXPECT_EQ(value("SELECT 'ok' v FROM dual"), "ok");
}

TEST_F(Wizard, LinkingAnEstablishmentLeavesTheDuplicateKindsTheirCandidates)
{
    // The candidates are rows in the same table as the notice's own use case, told apart by their
    // kind DUBLETTE_BTS. An update by d_bts_id alone would overwrite them with the chosen
    // establishment.
    const auto wizard = loaded(notice(QStringLiteral("WZ-LINK")),
        "UPDATE vis_d0101 SET zb = '01055' WHERE id IN ('BTS-2', 'BTS-3');"
        "INSERT INTO ein_d_usecase (d_bts_id, usecase, deleted, d0101_id) VALUES "
        "('WZ-LINK', 'DUBLETTE_BTS', -1, 'BTS-2'), ('WZ-LINK', 'DUBLETTE_BTS', -1, 'BTS-3')");
    ASSERT_EQ(wizard->dsBtrDub->recordcount(), 2);
    ASSERT_TRUE(locate(wizard->dsBtrDub.get(), "ID", "BTS-3"));
    // IsBtr is 2 for an establishment listed without its operator and 0 for one listed under its
    // operator.
    EXPECT_EQ(wizard->dsBtrDub->asInteger("IsBtr"), 2);
    // Choosing a duplicate asks for confirmation; the yes is queued beforehand.
    io.answer(ovkIO_AnswerOkYes);
    wizard->ChooseDuplicate();
    ASSERT_EQ(wizard->dsBtrDub->asInteger("dublette"), 1);
    // The candidate's name holds a line break before "ohne Betreiber", and the sentence takes it
    // over unchanged. Since no operator comes with this establishment, the notice's operator is
    // created and assigned to it.
    EXPECT_TRUE(wizard->BuildSummary().text.startsWith(
        "Die Betriebsstätte aus der Gewerbemeldung wird nicht übernommen. Der Betreiber aus der Gewerbemeldung wird "
        "angelegt und der gewählten Betriebsstätte \"Imbiss Süd\r\nohne Betreiber\" zugeordnet.\r\n"));
    QString error;
    ASSERT_EQ(wizard->SaveNotice(error), 1) << error.toStdString();
    // The notice's own row, ANMELD_BS, now names BTS-3, while the two candidate rows keep BTS-2
    // and BTS-3. The ORDER BY makes the joined text independent of the row order.
    EXPECT_EQ(value("SELECT string_agg(usecase || ':' || d0101_id, ',' ORDER BY usecase, d0101_id) v "
                    "FROM ein_d_usecase WHERE d_bts_id = 'WZ-LINK'"),
        "ANMELD_BS:BTS-3,DUBLETTE_BTS:BTS-2,DUBLETTE_BTS:BTS-3");
    EXPECT_EQ(value("SELECT ref_id v FROM ein_d_betriebsstaette WHERE id = 'WZ-LINK'"), "BTS-3");
}

// The notice and its business type have ids with a lone CR or LF: the choice of an establishment and a business type
// not taken over reach their rows, instead of going to no row while the wizard counts the notice as saved.
TEST_F(Wizard, TheDecisionsReachStagedRowsWhoseIdsHoldALineBreak)
{
    // The ids are changed before loading, so the wizard picks them up as the keys it later writes
    // by.
    const auto wizard = loaded(notice(QStringLiteral("WZ-BREAK")),
        "UPDATE vis_d0101 SET zb = '01055' WHERE id = 'BTS-3';"
        "INSERT INTO ein_d_usecase (d_bts_id, usecase, deleted, d0101_id) VALUES "
        "('WZ-BREAK', 'DUBLETTE_BTS', -1, 'BTS-3');"
        "UPDATE ein_d_usecase SET id = 'UC-' || chr(13) || 'BREAK' WHERE id = 'UC-WZ-BREAK';"
        "UPDATE ein_d_betriebsart SET id = 'BA-' || chr(10) || 'BREAK' WHERE d_bts_id = 'WZ-BREAK'");
    ASSERT_TRUE(locate(wizard->dsBtrDub.get(), "ID", "BTS-3"));
    io.answer(ovkIO_AnswerOkYes);
    wizard->ChooseDuplicate();
    // The notice has one business type, and DropBusinessType takes the current row.
    wizard->dsBA->first();
    wizard->DropBusinessType();
    QString error;
    ASSERT_EQ(wizard->SaveNotice(error), 1) << error.toStdString();
    // The rows are looked up by the notice and not by the changed ids, so the check does not
    // depend on the line breaks.
    EXPECT_EQ(
        value("SELECT d0101_id v FROM ein_d_usecase WHERE d_bts_id = 'WZ-BREAK' AND usecase = 'ANMELD_BS'"), "BTS-3");
    // A business type not taken over keeps its row but loses kind and code. Without coalesce the
    // NULLs would make the whole joined text NULL.
    EXPECT_EQ(value("SELECT coalesce(art, '<null>') || ':' || coalesce(code, '<null>') v FROM ein_d_betriebsart "
                    "WHERE d_bts_id = 'WZ-BREAK'"),
        "<null>:<null>");
}

// A natural person in the register may have no name of its own: the panel of the chosen operator names it as its
// candidate row does, not with an empty name.
TEST_F(Wizard, AChosenNaturalPersonIsNamedInThePanelAsInTheCandidates)
{
    // The insert leaves bez empty, so the name has to be put together from first name, surname and
    // date of birth.
    const auto wizard = loaded(notice(QStringLiteral("WZ-PERSON")),
        "INSERT INTO vis_d0101 (id, skz, bez_art, vorname, name, geburtsdatum, strasse, hausnr, plz, ort) VALUES "
        "('BTR-P', 3, 'N', 'Jutta', 'König', DATE '1984-09-28', 'Lübecker Straße', '45', '25524', 'Itzehoe');"
        "INSERT INTO ein_d_usecase (d_bts_id, usecase, deleted, d0101_id) VALUES "
        "('WZ-PERSON', 'DUBLETTE_BTR', -1, 'BTR-P')");
    ASSERT_TRUE(locate(wizard->dsBtrDub.get(), "ID", "BTR-P"));
    // Kept before the choice is made, so that the panel can be compared with exactly what the
    // candidate row showed.
    const QString candidateName = wizard->dsBtrDub->asString("bez");
    EXPECT_EQ(candidateName, "Jutta König (Geb.-Datum: 28.09.1984)");
    io.answer(ovkIO_AnswerOkYes);
    wizard->ChooseDuplicate();
    const WizardPanels panels = wizard->ShowDubletten(WizardPage::tsBA);
    EXPECT_EQ(panels.operatorHeader, "vorhandener Betreiber");
    ASSERT_NE(panels.operatorSource, nullptr);
    EXPECT_EQ(panels.operatorSource->asString("bezeichnung"), candidateName);
    // Street and house number are separate columns in the register and are shown joined in the
    // panel.
    EXPECT_EQ(panels.operatorSource->asString("strasse"), "Lübecker Straße 45");
}

TEST_F(Wizard, ChoosingAnEstablishmentLocksItsDepartmentsAndChoosingItsOperatorReleasesThem)
{
    // Only the operator BTR-2 is named as a candidate; its establishments come into the tree
    // through it. The placeholder is filled with the id of each of the two notices that use this
    // text.
    const QString candidates = "UPDATE vis_d0101 SET zb = '01055' WHERE id IN ('BTS-2', 'BTS-3');"
                               "UPDATE vis_d0101 SET fb = 'H' WHERE id = 'BTS-2';"
                               "INSERT INTO ein_d_usecase (d_bts_id, usecase, deleted, d0101_id) VALUES "
                               "('%1', 'DUBLETTE_BTR', -1, 'BTR-2')";
    {
        SCOPED_TRACE("an operator of another client");
        // With this option only operators of the user's own client may be chosen. Setting the
        // client to 5 makes BTR-2 a foreign one.
        host->setConfig("OPTIONS", "BetreiberZuordnenNurEigenerMandant", "true");
        setGlo("GloMandantSID", QStringLiteral("5"));
        const auto wizard = loaded(notice(QStringLiteral("WZ-FOREIGN")), candidates.arg("WZ-FOREIGN"));
        ASSERT_TRUE(locate(wizard->dsBtrDub.get(), "ID", "BTR-2"));
        EXPECT_TRUE(candidateIsGrey(wizard->dsBtrDub.get()));
        // The grey candidate is refused before any question is asked, so no answer is queued here.
        wizard->ChooseDuplicate();
        EXPECT_EQ(io.texts("Info"),
            QStringList { "Der Betreiber kann nicht als Dublette verwenden werden. Sie haben "
                          "nicht die entsprechende Berechtigung." });
        // Switches the restriction off for the rest of the test, where the same operator is no
        // longer grey.
        host->setConfig("OPTIONS", "BetreiberZuordnenNurEigenerMandant", "");
    }
    const auto wizard = loaded(notice(QStringLiteral("WZ-CHOOSE")), candidates.arg("WZ-CHOOSE"));
    // Candidates were found, so the wizard opens on the duplicates and not on the business types.
    EXPECT_EQ(wizard->startPage(), WizardPage::tsBtrDub);
    // The operator with its two establishments under it.
    ASSERT_EQ(wizard->dsBtrDub->recordcount(), 3);
    ASSERT_TRUE(locate(wizard->dsBtrDub.get(), "ID", "BTR-2"));
    EXPECT_TRUE(candidateIsBold(wizard->dsBtrDub.get()));
    EXPECT_FALSE(candidateIsGrey(wizard->dsBtrDub.get()));
    // The column d0101_id3 holds the id of the parent row and so builds the tree: the operator
    // hangs on the root, BTS-2 on BTR-2.
    EXPECT_EQ(wizard->dsBtrDub->asString("d0101_id3"), CandidateRoot);
    ASSERT_TRUE(locate(wizard->dsBtrDub.get(), "ID", "BTS-2"));
    EXPECT_EQ(wizard->dsBtrDub->asString("d0101_id3"), "BTR-2");
    EXPECT_FALSE(candidateIsBold(wizard->dsBtrDub.get()));

    // The establishment: the legal forms differ, the question says so.
    io.answer(ovkIO_AnswerOkYes);
    wizard->ChooseDuplicate();
    // The differing legal form is added to the one confirmation and does not cause a second
    // question.
    ASSERT_EQ(io.questions().size(), 1);
    EXPECT_TRUE(io.questions().at(0).text.endsWith("Achtung:\rDie Rechtsform der gewählten Dublette stimmt nicht mit "
                                                   "der Rechtsform aus der Gewerbemeldung überein."));
    ASSERT_TRUE(locate(wizard->dsA0101_06.get(), "fb", "H"));
    // H comes from the chosen establishment and is locked. D stays selected through the business
    // type, which makes the selection "DH".
    EXPECT_EQ(wizard->dsA0101_06->asInteger("readonly"), 1);
    EXPECT_EQ(wizard->FB_Mandant_Select, "DH");
    const WizardPanels panels = wizard->ShowDubletten(WizardPage::tsBA);
    EXPECT_EQ(panels.establishmentHeader, "vorhandene Betriebsstätte");
    EXPECT_EQ(panels.operatorHeader, "vorhandener Betreiber");
    // Choosing the establishment also settles the operator: its parent row BTR-2 is shown in the
    // operator panel.
    EXPECT_EQ(panels.operatorSource->asString("id"), "BTR-2");
    EXPECT_TRUE(wizard->BuildSummary().text.startsWith(
        "Die Betriebsstätte aus der Gewerbemeldung wird nicht übernommen. Die gewählte Betriebsstätte \"Imbiss "
        "Nord\" wird verwendet.\r\n"));

    // Its operator instead: the establishment's department is free again.
    ASSERT_TRUE(locate(wizard->dsBtrDub.get(), "ID", "BTR-2"));
    io.answer(ovkIO_AnswerOkYes);
    wizard->ChooseDuplicate();
    ASSERT_TRUE(locate(wizard->dsA0101_06.get(), "fb", "H"));
    // H was there only because of BTS-2, so it loses lock and selection together, while D remains
    // from the business type.
    EXPECT_EQ(wizard->dsA0101_06->asInteger("readonly"), 0);
    EXPECT_EQ(wizard->dsA0101_06->asInteger("auswahl"), 0);
    EXPECT_EQ(wizard->FB_Mandant_Select, "D");
    // The data of the establishment chosen before must be closed, or its panel would go on showing
    // it beside the newly chosen operator.
    EXPECT_FALSE(wizard->dsBts1Dub->IsActive());
    EXPECT_EQ(wizard->ShowDubletten(WizardPage::tsBA).establishmentHeader, "Betriebsstätte");
    const WizardSummary summary = wizard->BuildSummary();
    EXPECT_TRUE(summary.canFinish);
    EXPECT_TRUE(
        summary.text.startsWith("Der Betreiber aus der Gewerbemeldung wird nicht übernommen. Die Betriebsstätte "
                                "aus der Gewerbemeldung wird komplett angelegt und dem gewählten Betreiber "
                                "\"Nord Gastro KG\" zugeordnet.\r\n"))
        << summary.text.toStdString();

    // The menu's filters: all three are registered.
    wizard->filterCandidates(VorlinWizard::CandidateFilter::Deregistered);
    // The filter hides rows without discarding them, as all three are back with the next one.
    EXPECT_EQ(wizard->dsBtrDub->recordcount(), 0);
    wizard->filterCandidates(VorlinWizard::CandidateFilter::All);
    EXPECT_EQ(wizard->dsBtrDub->recordcount(), 3);
}

// An establishment named on its own and found under its operator stands in the tree twice with one id. Chosen under
// its operator while the tree shows only registered candidates, the choice stays on that row: its operator's staff
// is linked, not the row "ohne Betreiber".
TEST_F(Wizard, AnEstablishmentChosenUnderItsOperatorInAFilteredTreeStaysTheChoice)
{
    // BTR-2 brings BTS-3 in as its own establishment, and the second row names BTS-3 directly,
    // which gives one id with two rows.
    const auto wizard = loaded(notice(QStringLiteral("WZ-TWICE")),
        "UPDATE vis_d0101 SET zb = '01055' WHERE id IN ('BTS-2', 'BTS-3');"
        "INSERT INTO ein_d_usecase (d_bts_id, usecase, deleted, d0101_id) VALUES "
        "('WZ-TWICE', 'DUBLETTE_BTR', -1, 'BTR-2'), ('WZ-TWICE', 'DUBLETTE_BTS', -1, 'BTS-3')");
    wizard->filterCandidates(VorlinWizard::CandidateFilter::Registered);
    TovkDatasource *rows = wizard->dsBtrDub.get();
    // A search by id could stop at either row, so the loop also asks for IsBtr 0, the one under
    // the operator. It leaves the source on that row, where ChooseDuplicate needs it; reaching the
    // end means it was not found.
    for (rows->first(); !rows->eof(); rows->next())
        if (rows->asString("ID") == "BTS-3" && rows->asInteger("IsBtr") == 0)
            break;
    ASSERT_FALSE(rows->eof());
    io.answer(ovkIO_AnswerOkYes);
    wizard->ChooseDuplicate();
    // The choice must not jump to the other row with the same id, which has IsBtr 2.
    EXPECT_EQ(rows->asInteger("IsBtr"), 0);
    EXPECT_EQ(rows->asInteger("dublette"), 1);
    const WizardSummary summary = wizard->BuildSummary();
    EXPECT_TRUE(summary.text.startsWith("Die Betriebsstätte aus der Gewerbemeldung wird nicht übernommen. Die "
                                        "gewählte Betriebsstätte \"Imbiss Süd\" wird verwendet.\r\n"))
        << summary.text.toStdString();
    QString error;
    ASSERT_EQ(wizard->SaveNotice(error), 1) << error.toStdString();
    // The notice's person is linked to BTR-2, the operator above the chosen row. Had the row
    // without an operator been taken, the text would show '<null>' here.
    EXPECT_EQ(value("SELECT string_agg(coalesce(p.ref_id, '<null>'), ',') v FROM ein_d_person p "
                    "JOIN ein_d_funktion f ON f.d_pers_id = p.id WHERE f.d_bts_id = 'WZ-TWICE'"),
        "BTR-2");
    EXPECT_EQ(value("SELECT ref_id v FROM ein_d_betriebsstaette WHERE id = 'WZ-TWICE'"), "BTS-3");
}

} // namespace
