// The filter dialog on the cluster, walked as a clerk does: definitions from vis_s5010 on two sheets, Cancel and OK,
// the merger and favourites switches, a mandatory field on a sheet not shown, quotes in the input, Ctrl+Enter,
// restoring the stored input, the status line and the help documents, and a definition that cannot be built.
#include "lib/filters/ovkFilterDialog.h"

#include "lib/controls/UserListSQL.h"
#include "lib/controls/ovkCheckEdit.h"
#include "lib/controls/ovkDateEdit.h"
#include "lib/controls/ovkPageControl.h"
#include "lib/controls/ovkSpinEdit.h"
#include "lib/filters/CompareeditFrame.h"
#include "lib/filters/DateeditFrame.h"
#include "lib/filters/ovkDynamicForm.h"
#include "lib/filters/ovkFilterModel.h"
#include "lib/selection/FilterDialogHook.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// A definition row: the layout's lines joined with CR LF.
QString definitionRow(int Id, const char *Code, const char *Bez, const char *Params, const QStringList &Layout)
{
    // Makes an SQL literal by doubling each apostrophe: O'Brien becomes 'O''Brien'. The text is
    // taken by value because replace() changes it in place.
    const auto quoted
        = [](QString text) -> QString { return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\''; };
    // The id also serves as sid. All values go into one arg() call, which replaces the markers in
    // a single pass, so a percent sign in a layout is never taken for a marker. The status line
    // later shows upd_date as 15.03.2024.
    return QStringLiteral("INSERT INTO vis_s5010 (id, skz, code, bez, params, layout, sid, deleted, upd_date) VALUES "
                          "('%1', 10, %2, %3, %4, %5, %1, 0, '2024-03-15 10:30');")
        .arg(QString::number(Id), quoted(QString::fromLatin1(Code)), quoted(QString::fromUtf8(Bez)),
            quoted(QString::fromLatin1(Params)), quoted(Layout.join(QStringLiteral("\r\n"))));
}

// A group's owner is the number of its sheet, counted from 1, and [2field1] is the first field of
// group 2. Without typ a field becomes a plain edit; typ 3 gives the compare frame and typ 5 the
// date frame.
const QStringList Betriebe { "[sheets]", "count=2", "sheet1=Betrieb", "sheet2=Termine", "[groups]", "count=2",
    "[group1]", "owner=1", "fields=2", "caption=Betrieb", "[1field1]", "name=Name", "label=Name", "Fieldname=name",
    "[1field2]", "typ=3", "name=Anzahl", "label=Anzahl", "Fieldname=anzahl", "[group2]", "owner=2", "fields=1",
    "caption=Termine", "[2field1]", "typ=5", "name=Datum", "label=Datum", "Fieldname=datum" };

// An empty_Mess makes a field mandatory and is the message shown when it is empty. One such field
// is hidden on the first sheet, the other visible on the second, which is not in front when the
// dialog opens.
const QStringList Pflicht { "[sheets]", "count=2", "sheet1=Allgemein", "sheet2=Ort", "[groups]", "count=2", "[group1]",
    "owner=1", "fields=1", "[1field1]", "name=Versteckt", "label=Versteckt", "visible=0", "empty_Mess=Nie gezeigt.",
    "Fieldname=v", "[group2]", "owner=2", "fields=1", "[2field1]", "name=Ort", "label=Ort", "Fieldname=ort",
    "empty_Mess=Bitte den Ort angeben." };

bool noFormLeft()
{
    // Looks through all windows of the application, hidden ones included, so a form that was
    // closed but not deleted is found as well.
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::none_of(windows.cbegin(), windows.cend(), [](QWidget *w) { return qobject_cast<TDynamicForm *>(w); });
}

// The definitions are written once for the whole suite, and the tests only read them. What a test
// changes is the list handed to the dialog, which belongs to its own fixture object.
class FilterDialog : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        // FAV brings the favourites setting in its params and no sheet of its own. KAPUTT has one
        // sheet but a group that belongs to sheet 2, so it can be read but not built.
        createDatabase("");
        db->exec(definitionRow(1, "FA01", "Betriebe", "", Betriebe)
            + definitionRow(2, "FAV", "Favoriten", "[config]\r\nFavoriteFiltering=Include", { "[sheets]" })
            + definitionRow(3, "PFL", "Pflichtfelder", "", Pflicht)
            + definitionRow(
                4, "KAPUTT", "Kaputt", "", { "[sheets]", "count=1", "[groups]", "count=1", "[group1]", "owner=2" }));
    }
    // The base fixture goes first; only then is its connection made the default, which
    // ShowFilterDialog relies on as it is given none.
    void SetUp() override
    {
        RequestFixture::SetUp();
        SetDefaultConnection(conn.get());
        setGlo("GloUserSID", QStringLiteral("7"));
    }
    // In reverse order: the default is a bare pointer to the connection, so it is withdrawn before
    // the base fixture cleans up.
    void TearDown() override
    {
        SetDefaultConnection(nullptr);
        RequestFixture::TearDown();
    }
    // Shows the dialog; Walk acts in it and must close it.
    QString show(
        const QString &Definitions, const std::function<void(TDynamicForm &)> &Walk, QStringList *Desc = nullptr)
    {
        // Has to be registered before the call below, which is modal and returns only once the
        // dialog is closed. For the same reason every walk must end with OK, Cancel or a key that
        // closes the form.
        onNextDialog([Walk](QDialog *dialog) {
            auto *form = qobject_cast<TDynamicForm *>(dialog);
            ASSERT_NE(form, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
            Walk(*form);
        });
        QString where;
        // The list goes in with the settings and the stored input and comes back with the new
        // ones; the condition arrives in the last argument.
        ShowFilterDialog(Definitions, list, nullptr, Desc, where);
        // Checked after each dialog, so a test that looks only at the switches still fails on a
        // broken statement.
        EXPECT_TRUE(sqlErrors.isEmpty());
        return where;
    }
    // Gives null for an unknown name and also for a control that is no line edit. Date and compare
    // fields are frames, so tests cast those themselves.
    static QLineEdit *edit(TDynamicForm &Form, const char *Name)
    {
        TDynamicControl *control = Form.DynamicControlList().getControlbyName(QString::fromLatin1(Name), false);
        return control ? qobject_cast<QLineEdit *>(control->ControlLink()) : nullptr;
    }
    static void type(QWidget *Edit, const QString &Text)
    {
        // The focus may end up on an inner widget, so the keys go to whatever holds it, and to the
        // given widget only if nothing does.
        Edit->setFocus();
        QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : Edit, Text);
    }

    // Entries of the form name=value that the dialog reads and writes: ANDOR, PROPERTY_STORE_XML,
    // FILTER_WHERE and DESCRIPTION.
    QStringList list;
};

TEST_F(FilterDialog, CancelReturnsNoneAndLeavesTheListAlone)
{
    // Text is typed before Cancel, so an unchanged list shows that the input was really dropped.
    // "NONE" differs from the empty condition that OK gives when nothing is filled in.
    list = QStringList { "PROPERTY_STORE_XML=<alt/>", "ANDOR=1" };
    const QString where = show(QStringLiteral("FA01"), [](TDynamicForm &form) {
        type(edit(form, "FA01.Name"), QStringLiteral("Meier"));
        form.btnCancel->click();
    });
    EXPECT_EQ(where, "NONE");
    EXPECT_EQ(list, (QStringList { "PROPERTY_STORE_XML=<alt/>", "ANDOR=1" }));
    EXPECT_TRUE(noFormLeft()) << "the form is gone";
}

TEST_F(FilterDialog, OkWithNothingFilledGivesAnEmptyConditionAndTheInput)
{
    list = QStringList { "ANDOR=0" };
    QString status;
    int pages = 0;
    // From this list only FA01 remains: blanks are trimmed, the part after the dot is cut off, and
    // the unknown NIX and the empty entries are skipped without an error.
    const QString where = show(QStringLiteral(" FA01.x, NIX ,, "), [&](TDynamicForm &form) {
        // Copied out here because the form no longer exists when show() returns.
        status = form.statusText();
        pages = form.PageControl()->count();
        EXPECT_EQ(form.windowTitle(), "TAVEK Filterdialog");
        EXPECT_FALSE(form.cbxAndQuery->isHidden());
        EXPECT_TRUE(form.pnFavFilter->isHidden());
        form.btnOk->click();
    });
    EXPECT_EQ(where, "");
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(status, "Filterdefinition: [FA01 (15.03.2024)]");
    EXPECT_EQ(nameValueOf(list, "ANDOR"), "0");
    EXPECT_EQ(nameValueOf(list, "FILTER_WHERE"), "");
    const QString xml = nameValueOf(list, "PROPERTY_STORE_XML");
    // Empty fields are stored too. The blank after each name makes sure the whole element name
    // matches and not just its beginning.
    for (const char *name : { "<FA01.Name ", "<FA01.Anzahl ", "<FA01.Datum " })
        EXPECT_TRUE(xml.contains(QLatin1String(name))) << name << " in " << xml.toStdString();
    EXPECT_FALSE(xml.contains(u'\n')) << "one line";
}

TEST_F(FilterDialog, TheMergerSwitches)
{
    struct Case {
        QStringList in;
        bool shown;
        bool andQuery;
        bool keepResult;
        const char *out;
    };
    // Without a number in ANDOR both switches stay hidden and the result is 0. With a number they
    // appear: 1 ticks the first, 2 the second, and 7 ticks neither and comes back as 0.
    for (const Case &c : { Case { {}, false, false, false, "0" }, Case { { "ANDOR=x" }, false, false, false, "0" },
             Case { { "ANDOR=1" }, true, true, false, "1" }, Case { { "ANDOR=2" }, true, false, true, "2" },
             Case { { "ANDOR=7" }, true, false, false, "0" } }) {
        SCOPED_TRACE(c.in.join(u' ').toStdString());
        // Set anew for each case, because the dialog before has written its own result into it.
        list = c.in;
        show(QStringLiteral("FA01"), [&](TDynamicForm &form) {
            EXPECT_EQ(!form.cbxKeepResult->isHidden(), c.shown);
            EXPECT_EQ(!form.cbxAndQuery->isHidden(), c.shown);
            EXPECT_EQ(form.cbxAndQuery->isChecked(), c.andQuery);
            EXPECT_EQ(form.cbxKeepResult->isChecked(), c.keepResult);
            form.btnOk->click();
        });
        EXPECT_EQ(nameValueOf(list, "ANDOR"), QLatin1String(c.out));
    }
    // Ticking one switch clears its buddy.
    list = QStringList { "ANDOR=1" };
    show(QStringLiteral("FA01"), [](TDynamicForm &form) {
        QTest::mouseClick(form.cbxKeepResult, Qt::LeftButton);
        EXPECT_FALSE(form.cbxAndQuery->isChecked());
        form.btnOk->click();
    });
    // The list came in with 1; after the click only the other switch is on, so 2 goes out.
    EXPECT_EQ(nameValueOf(list, "ANDOR"), "2");
}

TEST_F(FilterDialog, TheFavouritesSwitchAddsItsCondition)
{
    QString favourites;
    // The expected condition comes from the function itself, so the test checks where it is placed
    // and not how it is worded.
    GetFavoritesFilter(QStringLiteral("VIS_D0101"), QStringLiteral("D0101"), QString(), favourites);
    // On its own the 2 would tick the switch for keeping the result, as in the merger test; the
    // favourites definition must override that.
    list = QStringList { "ANDOR=2" };
    QStringList desc;
    QString where = show(
        QStringLiteral("FA01,FAV"),
        [](TDynamicForm &form) {
            EXPECT_FALSE(form.pnFavFilter->isHidden());
            EXPECT_TRUE(form.chkFavoriten->isChecked());
            EXPECT_FALSE(form.cbxKeepResult->isChecked()) << "favourites and adding do not go together";
            EXPECT_FALSE(form.cbxKeepResult->isEnabled());
            type(edit(form, "FA01.Name"), QStringLiteral("Meier"));
            form.btnOk->click();
        },
        &desc);
    // Line breaks and runs of blanks are collapsed on both sides before comparing. The favourites
    // have to stand in brackets of their own, joined with AND, so that they narrow the whole typed
    // condition.
    EXPECT_TRUE(
        where.simplified().endsWith(QStringLiteral(") AND ( ") + favourites.simplified() + QStringLiteral(" ) )")))
        << where.toStdString();
    EXPECT_TRUE(where.contains(QStringLiteral("MEIER%"))) << where.toStdString();
    EXPECT_TRUE(nameValueOf(list, "DESCRIPTION").contains(QStringLiteral("Betriebsfavoriten")))
        << desc.join(u'|').toStdString();

    where = show(QStringLiteral("FA01,FAV"), [](TDynamicForm &form) {
        // The list still carries the input of the first dialog, yet the condition ends up empty:
        // stored input is not filled in by itself.
        QTest::mouseClick(form.chkFavoriten, Qt::LeftButton);
        EXPECT_TRUE(form.cbxKeepResult->isEnabled());
        form.btnOk->click();
    });
    EXPECT_EQ(where, "") << "the switch cleared adds nothing";
}

TEST_F(FilterDialog, AMandatoryFieldOnASheetNotShownKeepsTheDialogOpen)
{
    const QString where = show(QStringLiteral("PFL"), [this](TDynamicForm &form) {
        EXPECT_EQ(form.PageControl()->currentIndex(), 0);
        // The click must not close the dialog. It shows the message, brings the sheet forward and
        // sets the focus, which the next checks take one by one.
        form.btnOk->click();
        QApplication::processEvents();
        EXPECT_TRUE(form.isVisible());
        // Compared as a whole list, so an additional message for the hidden mandatory field would
        // fail here.
        EXPECT_EQ(io.texts(QStringLiteral("Info")), QStringList { "Bitte den Ort angeben." })
            << "the hidden field's message never";
        EXPECT_EQ(form.PageControl()->currentIndex(), 1) << "the sheet of the field comes to the front";
        QLineEdit *ort = edit(form, "PFL.Ort");
        EXPECT_EQ(form.focusWidget(), ort);
        // Typed without setting the focus first, since the refused OK has already put it there.
        QTest::keyClicks(ort, QStringLiteral("O'Brien"));
        QTest::keyClick(ort, Qt::Key_Return, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_FALSE(form.isVisible()) << "Ctrl+Enter is OK";
    });
    // The text is put in capitals, its apostrophe is doubled for SQL and a percent sign is added:
    // O'Brien becomes 'O''BRIEN%'.
    EXPECT_TRUE(where.contains(QStringLiteral("'O''BRIEN%'"))) << where.toStdString();
}

TEST_F(FilterDialog, ADateThatIsNoDateKeepsTheDialogOpen)
{
    const QString where = show(QStringLiteral("FA01"), [this](TDynamicForm &form) {
        // The date field sits on the second sheet and can take the focus only when that one is in
        // front.
        form.PageControl()->setCurrentIndex(1);
        TDynamicControl *datum = form.DynamicControlList().getControlbyName(QStringLiteral("FA01.Datum"), false);
        auto *frame = qobject_cast<TfDateeditFrame *>(datum->ControlLink());
        // 30 February has the shape of a date but does not exist, so a check of the pattern alone
        // would let it through.
        type(frame->edZRVon, QStringLiteral("30.02.2025"));
        form.btnOk->click();
        QApplication::processEvents();
        EXPECT_EQ(io.texts(QStringLiteral("Error")).size(), 1) << "the edit says why";
        EXPECT_TRUE(form.isVisible()) << "the date typed must not be dropped from the filter";
        EXPECT_EQ(form.focusWidget(), static_cast<QWidget *>(frame->edZRVon));
        // Left before OK: OK takes the clerk back to it.
        frame->edZRBis->setFocus();
        form.btnOk->click();
        QApplication::processEvents();
        // The messages add up over the whole dialog: one from the first OK, and one more from
        // leaving the field and the second OK together.
        EXPECT_EQ(io.texts(QStringLiteral("Error")).size(), 2) << "each time it is left";
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.focusWidget(), static_cast<QWidget *>(frame->edZRVon));
        // Selecting everything makes the new date replace the wrong one instead of being added to
        // it.
        frame->edZRVon->selectAll();
        QTest::keyClicks(frame->edZRVon, QStringLiteral("28.02.2025"));
        form.btnOk->click();
        QApplication::processEvents();
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_TRUE(where.contains(QStringLiteral("datum >= '28.02.2025'"))) << where.toStdString();
}

TEST_F(FilterDialog, RestoringTheStoredInput)
{
    QString stored;
    list.clear();
    // The first dialog only produces the stored input that the later ones work with.
    show(QStringLiteral("FA01"), [](TDynamicForm &form) {
        type(edit(form, "FA01.Name"), QStringLiteral("Meier"));
        TDynamicControl *compare = form.DynamicControlList().getControlbyName(QStringLiteral("FA01.Anzahl"), false);
        // The operator is set as a property and the number typed, so the stored input holds both
        // parts of the comparison.
        compare->setProperty(QStringLiteral("compareoperator"), QStringLiteral(">"));
        type(qobject_cast<TfCompareeditFrame *>(compare->ControlLink())->edValue, QStringLiteral("5"));
        form.btnOk->click();
    });
    stored = nameValueOf(list, "PROPERTY_STORE_XML");
    ASSERT_TRUE(stored.contains(QStringLiteral("Meier")));

    // Nothing stored: the button changes nothing.
    list.clear();
    // Without a stored entry the button must not empty the fields either: what the clerk has typed
    // stays.
    show(QStringLiteral("FA01"), [](TDynamicForm &form) {
        type(edit(form, "FA01.Name"), QStringLiteral("Eigen"));
        form.btnRestore->click();
        EXPECT_EQ(edit(form, "FA01.Name")->text(), "Eigen");
        form.btnCancel->click();
    });

    // Only the stored input is handed over, so "Meier" can reach the condition below in no other
    // way.
    list = QStringList { u"PROPERTY_STORE_XML=" + stored };
    const QString where = show(QStringLiteral("FA01"), [](TDynamicForm &form) {
        EXPECT_EQ(edit(form, "FA01.Name")->text(), "") << "the stored input waits for the button";
        ASSERT_EQ(form.mnuRestore->actions().size(), 1);
        EXPECT_EQ(form.mnuRestore->actions().first()->text(), "Einagbe aus gespeichertem Filter füllen");
        // The button restores at once, without going through the menu.
        form.btnRestore->click();
        EXPECT_EQ(edit(form, "FA01.Name")->text(), "Meier");
        form.btnOk->click();
    });
    EXPECT_TRUE(where.contains(QStringLiteral("MEIER%"))) << where.toStdString();
    // Operator and number both came from the store: ">" and 5 give anzahl > 5. Values that were
    // only displayed would be missing here.
    EXPECT_TRUE(where.contains(QStringLiteral("anzahl > 5")))
        << where.toStdString() << ": the restored compare value reaches its criterion";
}

TEST_F(FilterDialog, HelpDocumentsBelowTheHelpFolder)
{
    QTemporaryDir help;
    ASSERT_TRUE(QDir(help.path()).mkpath(QStringLiteral("FILTER")));
    // The file is in small letters with a capital extension while the code is FA01, so the search
    // must ignore case and return the name as it is on disk.
    writeFile(help.filePath(QStringLiteral("FILTER/fa01.PDF")), "%PDF-1.4");
    writeFile(help.filePath(QStringLiteral("FILTER/PFL.pdf")), "#!/bin/sh");
    // The name ends in pdf, but the execute permission is set; this is the file that must be
    // refused.
    QFile(help.filePath(QStringLiteral("FILTER/PFL.pdf")))
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setGlo("GloHelpPath", help.path() + u'/');
    QStringList items;
    QString first, general, refused;
    show(QStringLiteral("FA01.x,PFL"), [&](TDynamicForm &form) {
        for (const QAction *item : form.mnuHelp->actions())
            items << item->text();
        // Positions 0 and 1 are the two definitions in the order given, and the one after them is
        // the general help.
        first = form.helpFileName(0);
        general = form.helpFileName(2);
        form.showHelp(1); // an executable is never handed to the desktop
        form.showHelp(2); // not there
        // Collected while the dialog is open; the text serves both checks after it.
        refused = io.texts(QStringLiteral("Error")).join(u'|');
        form.btnCancel->click();
    });
    EXPECT_EQ(items, (QStringList { "Betriebe", "Pflichtfelder", "-", "Bedienungshinweise für Filter" }));
    EXPECT_EQ(first, help.filePath(QStringLiteral("FILTER/fa01.PDF")));
    // The path is returned although no such file was created: whether it exists is checked only
    // when the document is to be shown. The umlaut of the menu text is spelled out in the file
    // name.
    EXPECT_EQ(general, help.filePath(QStringLiteral("FILTER/Bedienungshinweise_fuer_Filter.pdf")));
    // One message for each call of showHelp, the refused file and the missing one.
    EXPECT_EQ(io.texts(QStringLiteral("Error")).size(), 2) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("wurde nicht gefunden"))) << refused.toStdString();

    // No definition built: the button opens the general help.
    show(QStringLiteral("NIX"), [&](TDynamicForm &form) {
        EXPECT_EQ(form.PageControl()->count(), 0);
        EXPECT_EQ(form.statusText(), "Filterdefinition: []");
        // With no definitions the general help moves up to position 0. The path is the same as
        // before because the help folder has not changed.
        EXPECT_EQ(form.helpFileName(0), general);
        form.btnCancel->click();
    });
}

TEST_F(FilterDialog, ADefinitionThatCannotBeBuiltReachesTheCallerAndLeavesNothing)
{
    // Starts with a value the call never returns, so the check below shows that "NONE" is set even
    // though an exception leaves the function.
    QString where = QStringLiteral("x");
    // Called directly and not through show(), since no dialog ever opens. Sheets are counted from
    // 1 in the definition and from 0 in the message, so owner=2 is reported as index 1.
    EXPECT_EQ(exceptionMessageOfClass<EovkException>(
                  [&] { ShowFilterDialog(QStringLiteral("KAPUTT"), list, nullptr, nullptr, where); }),
        "Filterdefinition KAPUTT, Gruppe group1: keine Seite mit dem Index 1");
    EXPECT_EQ(where, "NONE");
    // The form had already been begun when the group failed, so it must be removed on the way out.
    EXPECT_TRUE(noFormLeft());
}

} // namespace
