// The selection dialog on the cluster, walked through by a script while it is shown: single and multiple choice,
// the commands of the multiple choice, the unselectable row, widths, title, version text, the description and the
// drop-down grid.
#include "lib/selection/MatchDlg.h"

#include "lib/controls/ovkPanel.h"
#include "lib/forms/StatusSections.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/plugin/DialogHooks.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "tests/lib/selection/MatchFixture.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>

#include <functional>

namespace {

class MatchDlgWalk : public MatchFixture {
protected:
    static void SetUpTestSuite()
    {
        createDatabase("CREATE TABLE t_kat (sid integer, code varchar(20), bez varchar(60), auswahl integer,"
                       " sel integer DEFAULT 0, beschreibung text, deleted integer);"
                       "INSERT INTO t_kat VALUES (1, 'A', 'Alpha', 1, 0, NULL, 0), (2, 'B', 'Beta', 1, 0, NULL, 0),"
                       " (3, 'G', 'Gamma', 0, 0, NULL, 0), (4, 'D', 'Delta', 1, 0, NULL, 0);"
                       "INSERT INTO vis_s0104 (sid, code, upd_date, coden, deleted) VALUES"
                       " (71, 'MIT', '2026-03-01', 'K7', 0), (72, 'OHNE', '2026-04-02', '', 0);");
    }
    void SetUp() override
    {
        MatchFixture::SetUp();
        installMatchDialog();
        control.Reset(false, true);
        control.setConnection(conn.get());
        control.RefKeyField = QStringLiteral("SID");
        control.SearchField = QStringLiteral("BEZ");
        control.SetFilterFB = false;
        control.VIPSearch = false;
        control.RefTableName = QStringLiteral("t_kat");
        control.FieldList = QStringLiteral("CODE;BEZ;AUSWAHL");
        control.ResultFields = QStringLiteral("SID");
        control.ForceDialog = true;
    }
    // Matches with the script run while the dialog is shown; the script ends by pressing OK or Cancel.
    int matchWith(std::function<void(TfrmMatchDlg &)> script)
    {
        QTimer::singleShot(0, [script] {
            TfrmMatchDlg *dlg = sharedMatchDialog();
            ASSERT_NE(dlg, nullptr);
            script(*dlg);
            if (dlg->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                dlg->btnCancel->click();
            }
        });
        return control.Match(nullptr, nullptr, QString(), true);
    }
    static void focusCode(TfrmMatchDlg &dlg, const char *Code)
    {
        dlg.dsMatch->DataSet()->Locate(QStringLiteral("CODE"), QString::fromLatin1(Code), {});
    }
    static void press(QWidget *Target, int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, Key, Modifiers);
        QApplication::sendEvent(Target, &event);
    }
    void useMultipleChoice()
    {
        control.setMultiSelable(true);
        control.MultiSelActive = true;
        control.MultiSelFieldName = QStringLiteral("SEL");
        control.FieldList = QStringLiteral("CODE;BEZ;AUSWAHL;SEL");
        control.ResultFields = QStringLiteral("CODE");
    }
};

TEST_F(MatchDlgWalk, singleChoiceReturnsTheFocusedRow)
{
    EXPECT_EQ(matchWith([](TfrmMatchDlg &dlg) {
        focusCode(dlg, "B");
        dlg.btnOK->click();
    }),
        0);
    EXPECT_EQ(control.ResultValues, QStringLiteral("2"));
}

TEST_F(MatchDlgWalk, anUnselectableRowKeepsTheDialogOpen)
{
    bool stayedOpen = false;
    EXPECT_EQ(matchWith([&](TfrmMatchDlg &dlg) {
        focusCode(dlg, "G");
        dlg.btnOK->click();
        stayedOpen = dlg.isVisible();
        focusCode(dlg, "A");
        dlg.btnOK->click();
    }),
        0);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(io.texts(QStringLiteral("Info")),
        QStringList { QStringLiteral("Dieser Eintrag kann nicht ausgewählt werden !") });
    EXPECT_EQ(control.ResultValues, QStringLiteral("1"));
}

TEST_F(MatchDlgWalk, multipleChoiceCommandsAndSelectedOnly)
{
    useMultipleChoice();
    QStringList counts;
    int shownOnly = -1;
    EXPECT_EQ(matchWith([&](TfrmMatchDlg &dlg) {
        dlg.actSelectAll->trigger(); // Gamma is not selectable
        counts << QString::number(dlg.chosenCount());
        dlg.actDeselectAll->trigger();
        counts << QString::number(dlg.chosenCount());
        focusCode(dlg, "B");
        press(dlg.gMatch->view(), Qt::Key_Space);
        counts << QString::number(dlg.chosenCount());
        dlg.actToggleSelection->trigger(); // A and D, not B, never G
        counts << QString::number(dlg.chosenCount());
        dlg.actShowSelectedOnly->trigger();
        shownOnly = dlg.dsMatch->DataSet()->RecordCount();
        dlg.actShowAll->trigger();
        dlg.btnOK->click();
    }),
        0);
    EXPECT_EQ(counts, (QStringList { "3", "0", "1", "2" }));
    EXPECT_EQ(shownOnly, 2);
    EXPECT_EQ(control.ResultValues, QStringLiteral("A;D"));
}

TEST_F(MatchDlgWalk, theGreyedFirstChoiceReturnsTheFocusedRow)
{
    useMultipleChoice();
    bool firstState = false;
    EXPECT_EQ(matchWith([&](TfrmMatchDlg &dlg) {
        firstState = dlg.firstMultiSelect();
        focusCode(dlg, "D");
        dlg.btnOK->click();
    }),
        0);
    EXPECT_TRUE(firstState);
    EXPECT_EQ(control.ResultValues, QStringLiteral("D"));
}

TEST_F(MatchDlgWalk, widthsTitleAndWindowName)
{
    control.FieldList = QStringLiteral("CODE;BEZ");
    control.ColumnWidthList = QStringLiteral("200;0");
    QString caption, winName;
    bool bezHidden = false;
    int codeWidth = 0;
    matchWith([&](TfrmMatchDlg &dlg) {
        caption = dlg.windowTitle();
        winName = dlg.ovkStdFormParamsObj()->Winname;
        const int code = dlg.gMatch->FindColumnByFieldName(QStringLiteral("CODE"), false);
        codeWidth = dlg.gMatch->view()->columnWidth(code);
        bezHidden = dlg.gMatch->view()->isColumnHidden(dlg.gMatch->FindColumnByFieldName(QStringLiteral("BEZ"), false));
        dlg.btnCancel->click();
    });
    EXPECT_EQ(caption, QStringLiteral("Auswahl"));
    EXPECT_EQ(winName, QStringLiteral("MatchDlg_Auswahl"));
    EXPECT_EQ(codeWidth, 200);
    EXPECT_TRUE(bezHidden);
}

TEST_F(MatchDlgWalk, versionWithAndWithoutCode)
{
    const struct {
        const char *code;
        QString expected;
    } cases[] = { { "MIT", QStringLiteral("Version: ") }, { "OHNE", QStringLiteral("Version: ") } };
    for (const auto &c : cases) {
        auto *dlg = new TfrmMatchDlg;
        std::unique_ptr<TfrmMatchDlg> owner(dlg);
        control.setAAMatchDefDDCode(QString::fromLatin1(c.code));
        dlg->prepareFor(control);
        dlg->InitDialog(QString(), false, nullptr, 0);
        EXPECT_TRUE(dlg->statusSections()->text(3).startsWith(c.expected))
            << dlg->statusSections()->text(3).toStdString();
        EXPECT_EQ(dlg->statusSections()->text(3).endsWith(QStringLiteral("(K7)")), QByteArray(c.code) == "MIT");
        EXPECT_EQ(dlg->statusSections()->text(3).contains(u'('), QByteArray(c.code) == "MIT");
    }
}

TEST_F(MatchDlgWalk, theDescriptionIsShownLiterally)
{
    db->exec("UPDATE t_kat SET beschreibung = E'{\\\\rtf1 \\\\b fett} <b>x</b>' WHERE sid = 1");
    control.setHasBeschreibung(true);
    QString shown;
    matchWith([&](TfrmMatchDlg &dlg) {
        focusCode(dlg, "A");
        dlg.btnBeschreibung->click();
        shown = dlg.edBeschreibung->toPlainText();
        dlg.btnCancel->click();
    });
    EXPECT_TRUE(shown.contains(QStringLiteral("{\\rtf1 \\b fett} <b>x</b>"))) << shown.toStdString();
    EXPECT_EQ(io.texts(QStringLiteral("Error")), QStringList());
    db->exec("UPDATE t_kat SET beschreibung = NULL");
}

TEST_F(MatchDlgWalk, aDropDownWithOneVisibleColumnHasNoHeader)
{
    control.FieldList = QStringLiteral("BEZ");
    auto *source = InitMatchDataSource(control);
    control.Refresh();
    ASSERT_TRUE(source->DataSet()->Active());
    InitMatchDialog(QString(), true, nullptr, 100);
    TovkDBGrid *grid = sharedMatchDialog()->gMatch;
    EXPECT_FALSE(grid->view()->horizontalHeader()->isVisible());
    EXPECT_GE(grid->width(), 250);
}

TEST_F(MatchDlgWalk, thePlugInFrameFreesTheDialog)
{
    InitMatchDataSource(control);
    ASSERT_NE(sharedMatchDialog(), nullptr);
    callFreeMatchDialog();
    EXPECT_EQ(sharedMatchDialog(), nullptr);
}

} // namespace
