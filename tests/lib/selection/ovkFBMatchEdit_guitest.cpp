// The department edit on the cluster's department catalogue with a scripted dialog: "%" without a dialog, the
// preselection of the current departments, the ticked codes in row order, the user's write rights as the
// catalogue's condition (none for "%", "1=2" without rights, never twice), and a blank text after a selection.
#include "lib/selection/ovkFBMatchEdit.h"

#include "lib/foundation/ovkContext.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "tests/lib/selection/MatchFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

// Runs the department edit in a real window against four catalogue rows, with a scripted answer in
// place of a person at the dialog. The write rights are H, W and F before each test, so D is the
// row they have to keep out. tickInDialog() arms the answer and has to come before the
// DoMatch(true) that uses it; the answer then fills offered and preselected, which the tests
// compare with the edit's value, text and filter. typeAndLeave() takes the other way in, by
// keyboard and a focus change to the second edit.
class FBMatchEdit : public MatchFixture {
protected:
    static void SetUpTestSuite()
    {
        // The rows with skz 6 are emptied first, so these four are the complete offer and a test
        // can name it in full.
        createDatabase("DELETE FROM vis_a0101 WHERE skz = 6;"
                       "INSERT INTO vis_a0101 (sid, skz, code, bez, kurzb, deleted) VALUES"
                       " (601, 6, 'H', 'Amt H', 'HH', 0), (602, 6, 'W', 'Bau W', 'WW', 0),"
                       " (603, 6, 'F', 'Chemie F', 'FF', 0), (604, 6, 'D', 'Dienst D', 'DD', 0);");
    }
    void SetUp() override
    {
        MatchFixture::SetUp();
        // Two tests replace these rights with "%" or nothing; setting them here gives the others
        // the same three departments.
        GlobalContext->SetFBByCode(flMenu, faWrite, QStringLiteral("HWF"));
        window.resize(300, 100);
        edit = new TovkFBMatchEdit(&window);
        other = new QLineEdit(&window);
        other->move(0, 50);
        edit->MatchControl()->setConnection(conn.get());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        edit->setFocus();
    }
    // The codes of the rows offered, in row order; ticks the rows whose code is in Tick.
    void tickInDialog(const QString &tick)
    {
        dialog.choose = [this, tick](TovkDatasource &rows) {
            offered.clear();
            preselected.clear();
            for (rows.first(); !rows.eof(); rows.next()) {
                const QString code = rows.asString(QStringLiteral("code"));
                offered << code;
                // deleted carries the tick, 1 meaning ticked. It is read before the row is
                // overwritten below, otherwise preselected would show the new ticks and not the
                // edit's own.
                if (rows.asInteger(QStringLiteral("deleted")) == 1)
                    preselected << code;
                rows.edit();
                // The substring test serves as a set lookup because the codes are single letters:
                // with "HW", the rows H and W get 1 and F gets 0.
                rows.asInteger(QStringLiteral("deleted"), tick.contains(code) ? 1 : 0);
                rows.post();
            }
        };
    }
    void typeAndLeave(const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        // Typing an empty string would send no key and leave the selected text standing, so a
        // blank is entered with Delete.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
        other->setFocus();
        // Work queued by the focus change has to run before the caller looks at the value.
        QApplication::processEvents();
    }

    QWidget window;
    TovkFBMatchEdit *edit = nullptr;
    QLineEdit *other = nullptr;
    QStringList offered;
    QStringList preselected;
};

TEST_F(FBMatchEdit, APercentSignTypedMeansAllDepartmentsWithoutDialog)
{
    typeAndLeave(QStringLiteral("%"));
    EXPECT_EQ(edit->Value(), "%");
    EXPECT_EQ(edit->text(), "(Alle Fachbereiche)");
    EXPECT_TRUE(dialog.shown.isEmpty());
}

TEST_F(FBMatchEdit, TheCurrentDepartmentsArePreselectedAndShownByTheirShortTexts)
{
    // Codes may be run together or separated by semicolons with blanks around them; after the
    // selection the value is back in the compact form "HW".
    for (const char *value : { "HW", "H;W", " H; W " }) {
        edit->SetValue(QString::fromLatin1(value));
        EXPECT_EQ(edit->text(), "H-W") << value;
        tickInDialog(QStringLiteral("HW"));
        edit->DoMatch(true);
        EXPECT_EQ(preselected, (QStringList { "H", "W" })) << value;
        EXPECT_EQ(edit->Value(), "HW") << value;
    }
}

TEST_F(FBMatchEdit, ThreeChosenDepartmentsGiveTheirCodesInRowOrder)
{
    tickInDialog(QStringLiteral("WHF"));
    edit->DoMatch(true);
    ASSERT_EQ(offered.size(), 3);
    // If the rows happened to come in the order W, H, F, the checks below could not tell row order
    // from tick order.
    ASSERT_NE(offered.join(QString()), "WHF");
    EXPECT_EQ(edit->Value(), offered.join(QString()));
    EXPECT_EQ(edit->text(), offered.join(u'-'));
}

TEST_F(FBMatchEdit, TheWriteRightsBecomeTheConditionOnceEvenOverSeveralSelections)
{
    tickInDialog(QStringLiteral("H"));
    edit->DoMatch(true);
    // A copy taken after the first run; a condition appended again by the second run would make
    // the two differ.
    const QString filter = edit->MatchControl()->Filter;
    EXPECT_EQ(filter, "( (CODE = 'H') \r\n OR  (CODE = 'W') \r\n OR  (CODE = 'F') \r\n)");
    edit->DoMatch(true);
    EXPECT_EQ(edit->MatchControl()->Filter, filter);
    EXPECT_FALSE(offered.contains("D"));
}

TEST_F(FBMatchEdit, AllDepartmentRightsOfferEveryDepartment)
{
    GlobalContext->SetFBByCode(flMenu, faWrite, QStringLiteral("%"));
    tickInDialog(QStringLiteral("D"));
    edit->DoMatch(true);
    // Row order is not the subject here, so the codes are sorted before they are compared.
    offered.sort();
    EXPECT_EQ(offered, (QStringList { "D", "F", "H", "W" }));
    EXPECT_EQ(edit->Value(), "D");
    EXPECT_TRUE(edit->MatchControl()->Filter.isEmpty());
}

TEST_F(FBMatchEdit, NoRightsFindNothing)
{
    GlobalContext->SetFBByCode(flMenu, faWrite, QString());
    edit->SetValue(QStringLiteral("H"));
    edit->DoMatch(true);
    // Without rights the condition is false for each row; the match ends with -9 and the value H
    // stays as it was.
    EXPECT_EQ(edit->MatchControl()->Filter, "(1=2)");
    EXPECT_EQ(edit->DoMatchResult(), -9);
    EXPECT_EQ(edit->Value(), "H");
}

TEST_F(FBMatchEdit, ABlankTextAfterASelectionEmptiesValueFieldAndText)
{
    TDataSet data;
    data.FieldDefs().Add(QStringLiteral("FB"), TFieldType::ftWideString, 20);
    data.CreateDataSet();
    data.Append();
    data.Post();
    TovkDatasource source;
    source.setDataSet(&data);
    edit->setDataSource(&source);
    edit->setDataField(QStringLiteral("FB"));
    tickInDialog(QStringLiteral("HW"));
    edit->DoMatch(true);
    ASSERT_EQ(edit->Value(), "HW");
    EXPECT_EQ(data.FieldByName(QStringLiteral("FB"))->AsString(), "HW");
    typeAndLeave(QString());
    EXPECT_EQ(edit->Value(), "");
    EXPECT_EQ(edit->text(), "");
    // A blank is stored as NULL, not as an empty string, whereas "%" below is stored as the sign
    // itself.
    EXPECT_TRUE(data.FieldByName(QStringLiteral("FB"))->IsNull());
    typeAndLeave(QStringLiteral("%"));
    EXPECT_EQ(data.FieldByName(QStringLiteral("FB"))->AsString(), "%");
    // The edit belongs to the fixture and outlives the local source and dataset, so it has to let
    // go of them here.
    edit->setDataSource(nullptr);
}

TEST_F(FBMatchEdit, TheConstructorPresetsTheDepartmentCatalogue)
{
    const TMatchControl &mc = *edit->MatchControl();
    EXPECT_EQ(edit->toolTip(),
        "Auswahl der gültigen Fachbereiche. \r\nEingabe von % steht für alle Fachbereiche bzw. "
        "fachbereichsübergreifend");
    EXPECT_EQ(mc.RefTableName, "VIS_A0101");
    EXPECT_EQ(mc.RefSKZ, 6);
    // deleted has to be among the result fields because the ticks travel in it, as tickInDialog()
    // shows.
    EXPECT_EQ(mc.ResultFields, "code;deleted");
    EXPECT_EQ(mc.Title, "Fachbereiche");
    EXPECT_TRUE(mc.MultiSelActive);
    EXPECT_FALSE(mc.SetFilterFB);
}

} // namespace
