// The input dialog of a form on the cluster: its form is a standard form named by owner and dialog, centred, with
// the focused field's edit style; a match field of a catalogue definition and a department field typed into as a
// clerk does, their required checks and the values and keys they give back.
#include "lib/editors/ovkInputDialog.h"

#include "lib/controls/ovkEditStyleController.h"
#include "lib/forms/ovkStdForm.h"
#include "lib/foundation/ovkContext.h"
#include "lib/selection/ovkFBMatchEdit.h"
#include "lib/selection/ovkMatchEdit.h"
#include "tests/lib/selection/MatchFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs the reaction on the standard form that comes up modally next; the reaction must close it.
void onNextForm(std::function<void(TfrmovkStdForm *)> reaction)
{
    // The zero timer fires once an event loop runs, and that is the modal loop inside ShowDialog.
    // The call must therefore stand before ShowDialog, which does not return until the form is
    // closed.
    QTimer::singleShot(0, [reaction] {
        auto *form = qobject_cast<TfrmovkStdForm *>(QApplication::activeModalWidget());
        // A failed ASSERT leaves this lambda, not the test: the checks after ShowDialog still run.
        ASSERT_NE(form, nullptr) << "no standard form came up";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        reaction(form);
        // A form still open here would keep ShowDialog in its modal loop, and the test would hang
        // instead of failing.
        if (form->isVisible()) {
            ADD_FAILURE() << "the form was left open";
            form->close();
        }
    });
}

// Fixture with one dialog per test. The tables are made once for the suite, and the tests below
// read them without changing them. A test adds its controls to input, arms onNextForm and then
// calls ShowDialog.
class InputDialogDB : public MatchFixture {
protected:
    static void SetUpTestSuite()
    {
        // The names are chosen for their beginnings: "alp" fits Alpha alone, while "be" fits both
        // Beta and Bestand and so forces a selection. The definition ART searches BEZ and has SID
        // as its key. The departments have the one-letter codes H, W and D, which a department
        // value strings together.
        createDatabase(
            "CREATE TABLE t_art (sid integer, code varchar(20), bez varchar(60), deleted integer DEFAULT 0);"
            "INSERT INTO t_art (sid, code, bez) VALUES (1, 'A', 'Alpha'), (2, 'B', 'Beta'), (3, 'B2', 'Bestand');"
            "INSERT INTO vis_s0104 (sid, code, bez, mc_params, deleted) VALUES (900, 'ART', 'Arten',"
            " E'RefTableName=t_art\\r\\nRefKeyField=SID\\r\\nSearchField=BEZ\\r\\nFieldList=CODE;BEZ\\r\\n"
            "ResultFields=SID;BEZ\\r\\nDisplayFields=BEZ\\r\\nSetFilterFB=0', 0);"
            "DELETE FROM vis_a0101 WHERE skz = 6;"
            "INSERT INTO vis_a0101 (sid, skz, code, bez, kurzb, deleted) VALUES"
            " (601, 6, 'H', 'Amt H', 'HH', 0), (602, 6, 'W', 'Bau W', 'WW', 0), (603, 6, 'D', 'Dienst D', 'DD', 0);");
    }
    void SetUp() override
    {
        MatchFixture::SetUp();
        GlobalContext->SetFBByCode(flMenu, faWrite, QStringLiteral("%"));
        // The two object names are what the form name is made of: frmAdresse and dlgEingabe give
        // "frmAdresse_dlgEingabe".
        owner.setObjectName(QStringLiteral("frmAdresse"));
        input = new TovkInputDialog(&owner);
        input->setObjectName(QStringLiteral("dlgEingabe"));
        input->setConnection(conn.get());
        input->Caption = QStringLiteral("Eingabe");
        input->Width = 320;
    }
    void TearDown() override
    {
        FreeMatchDialog();
        MatchFixture::TearDown();
    }
    // Finds the editor of a control by "ed" and the name given to AddControl. The result is null
    // when there is no such child or when it is not a W, so asking for the type also checks it.
    template <class W> static W *field(QWidget *form, const char *name)
    {
        return form->findChild<W *>(QStringLiteral("ed") + QString::fromLatin1(name));
    }
    // Replaces the content of the field by keystrokes, then presses the key that ends the input.
    // An empty text leaves the field cleared.
    static void typeInto(QWidget *edit, const QString &text, Qt::Key key = Qt::Key_Tab)
    {
        edit->setFocus();
        // Lets whatever follows from gaining the focus happen before the old text is selected and
        // deleted.
        QApplication::processEvents();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, key);
        QApplication::processEvents();
    }
    // Presses OK without expecting the form to close: a required check may keep it open, which the
    // callers test through isVisible.
    static void clickOk(QWidget *form)
    {
        form->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
        QApplication::processEvents();
    }

    QWidget owner;
    TovkInputDialog *input = nullptr;
};

TEST_F(InputDialogDB, TheFormIsAStandardFormNamedByOwnerAndDialogCentredWithTheEditStyle)
{
    input->AddControl(dctEdit, QStringLiteral("Name"), QStringLiteral("Name"), QString());
    onNextForm([this](TfrmovkStdForm *form) {
        EXPECT_EQ(form->getFormname(), "frmAdresse_dlgEingabe");
        EXPECT_EQ(form->objectName(), "dlgEingabe");
        EXPECT_EQ(form->windowTitle(), "Eingabe");
        EXPECT_EQ(input->Form(), form);
        EXPECT_EQ(form->width(), 320);
        // Equal minimum and maximum sizes mean that the user cannot resize the form.
        EXPECT_EQ(form->minimumSize(), form->maximumSize());
        const QPoint centre = form->screen()->availableGeometry().center();
        // The distance is the sum of both offsets, so a window manager may shift the form a
        // little: 25 across and 10 down is 35 and passes, 30 and 15 is 45 and fails.
        EXPECT_LE((form->frameGeometry().center() - centre).manhattanLength(), 40);
        EXPECT_NE(form->findChild<TovkEditStyleController *>(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), field<QWidget>(form, "Name"));
        form->findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
    });
    // Cancel gives false, and the dialog no longer points to the form once it has ended.
    EXPECT_FALSE(input->ShowDialog());
    EXPECT_EQ(input->Form(), nullptr);
}

TEST_F(InputDialogDB, WithoutTextBausteineByOwnerTheFormKeepsTheDialogsName)
{
    input->TextBausteineByOwner = false;
    onNextForm([](TfrmovkStdForm *form) {
        EXPECT_EQ(form->getFormname(), "dlgEingabe");
        // Ctrl+Return on the form works like OK, as the true result below shows.
        QTest::keyClick(form, Qt::Key_Return, Qt::ControlModifier);
    });
    EXPECT_TRUE(input->ShowDialog());
}

TEST_F(InputDialogDB, AMatchFieldFindsItsRowByTheTypedTextAndGivesItsKeyBack)
{
    TovkInputControl *art = input->AddControl(dctMatchEdit, QStringLiteral("Art"), QStringLiteral("Art"), QString());
    art->Properties.MatchDefCode = QStringLiteral("ART");
    // With a key field named, Value gives back the shown text and KeyValue the key. The next test
    // leaves it out and gets the two the other way round.
    art->Properties.MatchKeyField = QStringLiteral("ART_ID");
    art->EmptyMessage = QStringLiteral("Geben Sie bitte eine Art an.");
    onNextForm([this](TfrmovkStdForm *form) {
        auto *edit = field<TovkMatchEdit>(form, "Art");
        ASSERT_NE(edit, nullptr);
        // The field is still empty, so OK reports its EmptyMessage and the form stays open for the
        // input that follows.
        clickOk(form);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(io.texts(QStringLiteral("Error")), QStringList { "Geben Sie bitte eine Art an." });
        typeInto(edit, QStringLiteral("alp"), Qt::Key_Return);
        EXPECT_EQ(edit->text(), "Alpha");
        // A single hit is taken over directly, without the selection dialog.
        EXPECT_TRUE(dialog.shown.isEmpty());
        // Sent to the widget that has the focus now, because Return may have moved it on from the
        // match field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        QApplication::processEvents();
    });
    ASSERT_TRUE(input->ShowDialog());
    EXPECT_EQ(art->Value.toString(), "Alpha");
    EXPECT_EQ(art->KeyValue.toString(), "1");
}

TEST_F(InputDialogDB, AMatchFieldShowsTheTextOfItsValueAndOffersSeveralRowsInTheSelection)
{
    TovkInputControl *art = input->AddControl(dctMatchEdit, QStringLiteral("Art"), QStringLiteral("Art"), QString());
    art->Properties.MatchDefCode = QStringLiteral("ART");
    // Without a key field the value is the key itself: 2 is looked up and shown as Beta.
    art->Value = QStringLiteral("2");
    QStringList offered;
    // Plays the user in the selection: it notes the offered rows and leaves the cursor on B2, the
    // row that is then taken as the choice.
    dialog.choose = [&offered](TovkDatasource &rows) {
        for (rows.first(); !rows.eof(); rows.next())
            offered << rows.asString(QStringLiteral("CODE"));
        rows.LocateField(QStringLiteral("CODE"), QStringLiteral("B2"));
    };
    onNextForm([this](TfrmovkStdForm *form) {
        auto *edit = field<TovkMatchEdit>(form, "Art");
        EXPECT_EQ(edit->text(), "Beta");
        typeInto(edit, QStringLiteral("be"), Qt::Key_Return);
        EXPECT_EQ(edit->text(), "Bestand");
        clickOk(form);
    });
    ASSERT_TRUE(input->ShowDialog());
    // Alpha is not offered, as it does not begin with the typed text.
    EXPECT_EQ(offered, (QStringList { "B", "B2" }));
    EXPECT_EQ(art->Value.toString(), "3");
    EXPECT_EQ(art->KeyValue.toString(), "Bestand");
}

TEST_F(InputDialogDB, ADepartmentFieldShowsItsDepartmentsAndTakesAllOfThem)
{
    TovkInputControl *fb = input->AddControl(dctFBMatchEdit, QStringLiteral("Fb"), QStringLiteral("Fachbereich"), {});
    // The value holds the department codes without a separator, and the field shows them with a
    // dash between them.
    fb->Value = QStringLiteral("HW");
    fb->EmptyMessage = QStringLiteral("Geben Sie bitte einen Fachbereich an.");
    onNextForm([this](TfrmovkStdForm *form) {
        auto *edit = field<TovkFBMatchEdit>(form, "Fb");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), "H-W");
        // Clears the field and leaves it by Tab, so that the following OK meets an empty required
        // field.
        typeInto(edit, QString(), Qt::Key_Tab);
        clickOk(form);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(io.texts(QStringLiteral("Error")), QStringList { "Geben Sie bitte einen Fachbereich an." });
        // The percent sign stands for the whole set of departments. It is shown as a text but
        // given back unchanged as the value.
        typeInto(edit, QStringLiteral("%"));
        EXPECT_EQ(edit->text(), "(Alle Fachbereiche)");
        clickOk(form);
    });
    ASSERT_TRUE(input->ShowDialog());
    EXPECT_EQ(fb->Value.toString(), "%");
    EXPECT_TRUE(dialog.shown.isEmpty());
}

// A definition that cannot be loaded stops the building: the half-built form goes and the error reaches the caller.
TEST_F(InputDialogDB, AFormThatCannotBeBuiltIsFreedAndTheErrorPassesOn)
{
    const auto header = [](const char *code, const char *parent) {
        return QStringList { QStringLiteral("[header]"), QStringLiteral("alias=MatchDef"),
            QStringLiteral("code=") + QString::fromLatin1(code),
            QStringLiteral("parent=") + QString::fromLatin1(parent) };
    };
    // The two definitions name each other as parent, so loading either one runs into a circle.
    writeDefinition(QStringLiteral("kreis1.ini"), header("kreis1", "kreis2"));
    writeDefinition(QStringLiteral("kreis2.ini"), header("kreis2", "kreis1"));
    // Added before the match field so that there is a control whose editor may already exist when
    // the building fails. Its EditControl must not point into the freed form afterwards.
    input->AddControl(dctEdit, QStringLiteral("Name"), QStringLiteral("Name"), QString());
    input->AddControl(dctMatchEdit, QStringLiteral("Art"), QStringLiteral("Art"), QString())->Properties.MatchDefCode
        = QStringLiteral("kreis1");
    // Counts the top-level forms, hidden ones included, so a half-built form that was never shown
    // would still be noticed.
    const auto forms = [] {
        int count = 0;
        for (QWidget *window : QApplication::topLevelWidgets())
            count += qobject_cast<TfrmovkStdForm *>(window) != nullptr;
        return count;
    };
    const int before = forms();
    const QString message = exceptionMessageOf([this] { input->ShowDialog(); });
    // The message ends with the path through the parents, from kreis1 back to itself.
    EXPECT_TRUE(message.endsWith(QStringLiteral(": kreis1 -> kreis2 -> kreis1"))) << message.toStdString();
    EXPECT_EQ(forms(), before);
    EXPECT_EQ(input->Form(), nullptr);
    EXPECT_EQ(input->FindControl(QStringLiteral("Name"))->EditControl, nullptr);
}

} // namespace
