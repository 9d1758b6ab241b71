// The update-error handler and its dialog: the error in the global parameters, the columns and actions per update
// kind and conflicts, the values shown per action, and Skip, Correct and Cancel answered by a scripted user.
#include "lib/dialogs/ReconcileDlg.h"

#include "lib/data/ovkClientDataSet.h"
#include "platform/dataset/DataSetProvider.h"
#include "platform/dataset/PacketDataSet.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedHost.h"
#include "tests/support/WindowKeys.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// An invalid QVariant means that the place holds no value. The dialog shows it as "<Unchanged>"
// among the new and the conflicting values.
const QVariant UNASSIGNED;
// The line break at the end matters: the handler records the text unaltered, including the break,
// and still reads the code 1 from it.
const QString ORA_MESSAGE = QStringLiteral("ORA-00001: unique constraint (T_PK) violated\n");

// A record of ID, NAME and NR as the client data set hands it to its handler, NAME changed from "eins" to "neu".
class Reconcile : public testing::Test {
protected:
    // Fills the view with one change record. An insert has no old values and a delete no new ones;
    // a modify has a new value only where a field changed. A value given in current stands for
    // what the record holds by now and makes that field a conflict.
    void open(TUpdateKind kind, const QVariantList &current = {}, bool nameChanged = true)
    {
        TDeltaPacket delta;
        delta.Fields = { { "ID", TFieldType::ftWideString, 32 }, { "NAME", TFieldType::ftWideString, 50 },
            { "NR", TFieldType::ftInteger } };
        TChangeRecord change;
        change.UpdateKind = kind;
        change.OldValues = kind == TUpdateKind::ukInsert ? QVariantList { UNASSIGNED, UNASSIGNED, UNASSIGNED }
                                                         : QVariantList { "A1", "eins", 1 };
        // With nameChanged false this becomes a modify in which no field has a new value, so the
        // filter for changed fields has nothing left to show.
        change.NewValues = kind == TUpdateKind::ukDelete ? QVariantList { UNASSIGNED, UNASSIGNED, UNASSIGNED }
            : kind == TUpdateKind::ukInsert
            ? QVariantList { "N1", "neu", 7 }
            : QVariantList { UNASSIGNED, nameChanged ? QVariant("neu") : UNASSIGNED, UNASSIGNED };
        delta.Changes = { change };
        // The name turns up in the title of the dialog.
        view.setName("cdsKunden");
        view.setReadOnlyView(true);
        view.OpenDelta(delta, { current.isEmpty() ? QVariantList { UNASSIGNED, UNASSIGNED, UNASSIGNED } : current });
    }

    static QStringList headers(const TfrmReconcile &form)
    {
        QStringList titles;
        for (int i = 0; i < form.UpdateData->columnCount(); ++i)
            titles << form.UpdateData->horizontalHeaderItem(i)->text();
        return titles;
    }
    // The names come in the order of the group's child objects, and "*" marks the checked one, so
    // one comparison covers the choice, its order and the default.
    static QStringList actions(const TfrmReconcile &form)
    {
        QStringList names;
        for (const QRadioButton *button : form.ActionGroup->findChildren<QRadioButton *>())
            names << button->text() + (button->isChecked() ? "*" : "");
        return names;
    }
    // Each row's cells joined by "|".
    static QStringList rows(const TfrmReconcile &form)
    {
        QStringList lines;
        for (int r = 0; r < form.UpdateData->rowCount(); ++r) {
            QStringList cells;
            // A cell without an item counts as empty text, which is why the row for no records
            // reads "<No Records>||" in three columns.
            for (int c = 0; c < form.UpdateData->columnCount(); ++c)
                cells << (form.UpdateData->item(r, c) ? form.UpdateData->item(r, c)->text() : QString());
            lines << cells.join(u'|');
        }
        return lines;
    }
    // Clicking sends the same signals as a user's press, so the dialog fills its table anew. A
    // name that no button bears chooses nothing and reports nothing.
    static void choose(TfrmReconcile &form, const QString &action)
    {
        for (QRadioButton *button : form.ActionGroup->findChildren<QRadioButton *>())
            if (button->text() == action)
                button->click();
    }

    ScopedHost host;
    // Keeps what a correction wrote into it, so later calls in the same test see the corrected
    // value.
    TDeltaDataSet view;
};

} // namespace

TEST_F(Reconcile, withoutReconcileActiveTheRecordIsSkippedAndTheErrorRecorded)
{
    open(TUpdateKind::ukModify);
    EReconcileError error(ORA_MESSAGE);
    // No dialog is expected here: the handler decides by itself, but records text and code all the
    // same.
    EXPECT_EQ(HandleReconcileError(&view, TUpdateKind::ukModify, &error), TReconcileAction::raSkip);
    EXPECT_EQ(host->storedGloParam("GloReconcileText"), ORA_MESSAGE);
    // The digits after "ORA-" are stored as a number, so "00001" becomes "1" and "00942" below
    // becomes "942".
    EXPECT_EQ(host->storedGloParam("GloReconcileCode"), "1");

    // Without an error the code is read from the text there already.
    host->setGloParam("GloReconcileText", "ORA-00942: table or view does not exist");
    EXPECT_EQ(HandleReconcileError(&view, TUpdateKind::ukModify, nullptr), TReconcileAction::raSkip);
    EXPECT_EQ(host->storedGloParam("GloReconcileCode"), "942");
    EReconcileError plain("kein Oracle-Fehler");
    HandleReconcileError(&view, TUpdateKind::ukModify, &plain);
    // A text without an Oracle number gets the fixed code 99 instead of keeping the 942 of the
    // call before.
    EXPECT_EQ(host->storedGloParam("GloReconcileCode"), "99");
}

TEST_F(Reconcile, deletedRecordWithoutConflictsShowsOnlyTheOriginalValues)
{
    open(TUpdateKind::ukDelete);
    EReconcileError error(ORA_MESSAGE);
    TfrmReconcile form(&view, TUpdateKind::ukDelete, &error);
    form.show();
    // A deleted record has no new values and this one no conflict, so both of those columns are
    // missing.
    EXPECT_EQ(headers(form), QStringList({ "Field Name", "Original Value" }));
    // "Refresh" and "Merge" join these three in the next test, where the record has a conflict.
    EXPECT_EQ(actions(form), QStringList({ "Skip*", "Cancel", "Correct" }));
    EXPECT_FALSE(form.ConflictsOnly->isEnabled());
    EXPECT_FALSE(form.ConflictsOnly->isChecked());
    EXPECT_FALSE(form.ChangedOnly->isEnabled());
    EXPECT_EQ(rows(form), QStringList({ "ID|A1", "NAME|eins", "NR|1" }));
    EXPECT_EQ(form.UpdateType->text(), "Deleted");
    EXPECT_EQ(form.windowTitle(), "Update Error - cdsKunden");
}

TEST_F(Reconcile, modifiedRecordWithAConflictShowsTheValuesOfEachAction)
{
    open(TUpdateKind::ukModify, { UNASSIGNED, "fremd", UNASSIGNED });
    // The third argument is the statement, which the dialog puts on a line of its own below the
    // message.
    EReconcileError error(ORA_MESSAGE.trimmed(), 1, "update t set name = :name");
    TfrmReconcile form(&view, TUpdateKind::ukModify, &error);
    form.show();
    EXPECT_EQ(headers(form), QStringList({ "Field Name", "Modified Value", "Conflicting Value", "Original Value" }));
    EXPECT_EQ(actions(form), QStringList({ "Skip*", "Cancel", "Correct", "Refresh", "Merge" }));
    EXPECT_EQ(form.ErrorMsg->toPlainText(), ORA_MESSAGE.trimmed() + "\nupdate t set name = :name");
    // A conflict switches this filter on from the start, so only NAME is listed at first.
    EXPECT_TRUE(form.ConflictsOnly->isChecked());
    EXPECT_TRUE(form.ChangedOnly->isEnabled());
    EXPECT_EQ(rows(form), QStringList({ "NAME|neu|fremd|eins" }));

    // Switches the filter off, since the cases below compare all three fields.
    form.ConflictsOnly->click();
    // Each action previews its outcome on NAME. Skip leaves "neu" over "eins"; Cancel drops "neu";
    // Merge keeps "neu" but takes "fremd" as the original value; Refresh drops "neu" and takes
    // "fremd" too.
    struct Case {
        const char *action;
        QStringList shown;
    } cases[] = {
        { "Skip", { "ID|<Unchanged>|<Unchanged>|A1", "NAME|neu|fremd|eins", "NR|<Unchanged>|<Unchanged>|1" } },
        { "Cancel",
            { "ID|<Unchanged>|<Unchanged>|A1", "NAME|<Unchanged>|fremd|eins", "NR|<Unchanged>|<Unchanged>|1" } },
        { "Merge", { "ID|<Unchanged>|<Unchanged>|A1", "NAME|neu|fremd|fremd", "NR|<Unchanged>|<Unchanged>|1" } },
        { "Refresh",
            { "ID|<Unchanged>|<Unchanged>|A1", "NAME|<Unchanged>|fremd|fremd", "NR|<Unchanged>|<Unchanged>|1" } },
    };
    for (const Case &c : cases) {
        choose(form, c.action);
        EXPECT_EQ(rows(form), c.shown) << c.action;
    }
    // Refresh is still chosen from the last case, so NAME shows "<Unchanged>" and yet stays
    // listed: the filter goes by the change in the record, not by the text in the cell.
    form.ChangedOnly->click();
    EXPECT_EQ(rows(form), QStringList({ "NAME|<Unchanged>|fremd|fremd" }));
}

TEST_F(Reconcile, insertedRecordShowsItsValuesAndNothingForCancel)
{
    open(TUpdateKind::ukInsert);
    // The dialog also opens without an error object.
    TfrmReconcile form(&view, TUpdateKind::ukInsert, nullptr);
    form.show();
    // An insert has nothing to compare with, so there is no column for original values.
    EXPECT_EQ(headers(form), QStringList({ "Field Name", "Inserted Value" }));
    EXPECT_EQ(rows(form), QStringList({ "ID|N1", "NAME|neu", "NR|7" }));
    choose(form, "Cancel");
    EXPECT_EQ(rows(form), QStringList({ "ID|<Unchanged>", "NAME|<Unchanged>", "NR|<Unchanged>" }));
}

TEST_F(Reconcile, aFilterThatLeavesNoFieldShowsNoRecords)
{
    open(TUpdateKind::ukModify, {}, false);
    TfrmReconcile form(&view, TUpdateKind::ukModify, nullptr);
    form.show();
    // The filter starts switched off here, and this click turns it on.
    form.ChangedOnly->click();
    EXPECT_EQ(rows(form), QStringList({ "<No Records>||" }));
}

TEST_F(Reconcile, onlyTheNewValuesAreEditedAndOnlyForCorrect)
{
    open(TUpdateKind::ukModify);
    TfrmReconcile form(&view, TUpdateKind::ukModify, nullptr);
    form.show();
    // Column 1 holds the new values, but "Skip" is still chosen, so even this cell takes no input.
    form.UpdateData->setCurrentCell(0, 1);
    EXPECT_EQ(form.UpdateData->editTriggers(), QAbstractItemView::NoEditTriggers);
    choose(form, "Correct");
    // The edit triggers belong to the whole table and follow the current cell, so each check comes
    // after a move to another cell.
    form.UpdateData->setCurrentCell(1, 1);
    EXPECT_NE(form.UpdateData->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Without a conflict column 2 holds the original values.
    form.UpdateData->setCurrentCell(1, 2);
    EXPECT_EQ(form.UpdateData->editTriggers(), QAbstractItemView::NoEditTriggers);
}

// Leaving a new value for another cell opens no editor there: what is typed into a name, conflicting or original value
// would be shown as though it were taken, yet only the new values are.
TEST_F(Reconcile, leavingANewValueForAnotherCellEditsNothingThere)
{
    open(TUpdateKind::ukModify, { UNASSIGNED, "fremd", UNASSIGNED });
    TfrmReconcile form(&view, TUpdateKind::ukModify, nullptr);
    // Without an active window no widget has the focus and the keys below would have no receiver.
    activateWindow(&form);
    choose(form, "Correct");
    // The name, the conflicting and the original value; the new value is in column 1. NAME is in
    // row 0 because the conflict filter is on.
    for (const int column : { 0, 2, 3 }) {
        form.UpdateData->setFocus();
        form.UpdateData->setCurrentCell(0, 1);
        form.UpdateData->setCurrentCell(0, column);
        // Sent to whatever has the focus: the table, or an editor if one had wrongly opened.
        typeWindowKey(QApplication::focusWidget(), Qt::Key_X, Qt::NoModifier, "x");
        // Moving away would commit the text of an open editor, so an "x" typed into one would show
        // in the rows.
        form.UpdateData->setCurrentCell(0, 1);
        QApplication::processEvents();
        EXPECT_EQ(rows(form), QStringList({ "NAME|neu|fremd|eins" })) << column;
    }
    // The new value itself is still typed over.
    form.UpdateData->setCurrentCell(0, 0);
    // Entered afresh from another cell, as a user would come to it. The typed key replaces the
    // whole value, giving "k" and not "neuk".
    form.UpdateData->setCurrentCell(0, 1);
    typeWindowKey(QApplication::focusWidget(), Qt::Key_K, Qt::NoModifier, "k");
    form.UpdateData->setCurrentCell(0, 0);
    QApplication::processEvents();
    EXPECT_EQ(rows(form), QStringList({ "NAME|k|fremd|eins" }));
}

TEST_F(Reconcile, scriptedAnswersSkipCorrectAndCancel)
{
    // This parameter makes the handler ask through the dialog instead of skipping on its own.
    host->SetGloParamBool("GloReconcileActive", true);
    // Opened once for all cases, so their order matters: the last one expects the "korrigiert"
    // that the case before it wrote.
    open(TUpdateKind::ukModify);
    EReconcileError error(ORA_MESSAGE);
    struct Case {
        const char *action; // chosen before closing; empty: closed with "Abbrechen"
        const char *typed; // into NAME's new value
        TReconcileAction expected;
        QVariant newName;
    } cases[] = {
        { "Skip", "", TReconcileAction::raSkip, "neu" },
        { "Skip", "vergessen", TReconcileAction::raSkip, "neu" }, // typing outside Correct changes nothing
        { "Correct", "korrigiert", TReconcileAction::raCorrect, "korrigiert" },
        { "", "", TReconcileAction::raAbort, "korrigiert" },
    };
    for (const Case &c : cases) {
        QStringList shown;
        // Registered before the call, because HandleReconcileError blocks until the dialog is
        // closed.
        onNextDialog([&](QDialog *dialog) {
            auto *form = qobject_cast<TfrmReconcile *>(dialog);
            ASSERT_NE(form, nullptr);
            if (!*c.action) {
                form->CancelBtn->click();
                return;
            }
            // The action comes before the text, since choosing one fills the table anew and new
            // values are taken only under "Correct".
            choose(*form, c.action);
            if (*c.typed) {
                form->UpdateData->setCurrentCell(1, 1);
                form->UpdateData->item(1, 1)->setText(c.typed);
            }
            // Read before OK, as the dialog is out of reach once the handler has returned.
            shown = rows(*form);
            form->OKBtn->click();
        });
        EXPECT_EQ(HandleReconcileError(&view, TUpdateKind::ukModify, &error), c.expected) << c.action;
        // Cancel aborts without undoing anything, so the earlier correction is still there in the
        // last case.
        EXPECT_EQ(view.FieldByName("NAME")->NewValue(), c.newName) << c.action;
        EXPECT_EQ(host->storedGloParam("GloReconcileCode"), "1");
        if (c.expected == TReconcileAction::raCorrect) {
            // value() gives an empty text instead of reading past the end when the callback left
            // early. Row 1 is NAME, as without a conflict all fields are listed.
            EXPECT_EQ(shown.value(1), "NAME|korrigiert|eins");
        }
    }
}

TEST_F(Reconcile, theClientDataSetTakesTheCorrectedValue)
{
    host->SetGloParamBool("GloReconcileActive", true);
    // Parent of the source, the provider and the client data set, which are deleted along with it.
    QObject owner;
    auto *source = new TDataSet(&owner);
    // The fields have to be defined before CreateDataSet, and the data set created before a record
    // can be appended.
    source->FieldDefs().Add("ID", TFieldType::ftWideString, 32);
    source->FieldDefs().Add("NAME", TFieldType::ftWideString, 50);
    source->CreateDataSet();
    source->Append();
    source->Fields(0)->setValue("A1");
    source->Fields(1)->setValue("eins");
    source->Post();
    auto *provider = new TDataSetProvider(&owner);
    provider->setDataSet(source);
    auto *cds = new TovkClientDataSet(&owner);
    cds->setName("cdsKunden");
    cds->SetProvider(provider);
    cds->Open();
    // Leaves one pending change in the client data set, which ApplyUpdates then hands to the
    // provider.
    cds->Edit();
    cds->FieldByName("NAME")->setAsString("neu");
    cds->Post();

    // Stays empty if no dialog comes up, so the check on the title also proves that there was one.
    QString caption;
    onNextDialog([&caption](QDialog *dialog) {
        auto *form = qobject_cast<TfrmReconcile *>(dialog);
        ASSERT_NE(form, nullptr);
        caption = form->windowTitle();
        choose(*form, "Correct");
        form->UpdateData->setCurrentCell(1, 1);
        form->UpdateData->item(1, 1)->setText("korrigiert");
        form->OKBtn->click();
    });
    cds->ApplyUpdates(-1);
    EXPECT_EQ(caption, "Update Error - cdsKunden");
    EXPECT_EQ(cds->FieldByName("NAME")->AsString(), "korrigiert");
    // The correction replaces the value of the pending change but does not apply it, so the record
    // still counts as changed.
    EXPECT_EQ(cds->ChangeCount(), 1);
}
