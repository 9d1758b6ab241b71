/*
 * Moves a date-time value between the composite control and a field through the data link's
 * callbacks. dataChange brings the field into the control, Change puts the data set into edit
 * mode, and updateData writes the value when the link asks for it. Three flags keep these paths
 * from triggering one another: FDataChanging while the field is shown, FRefreshingState while
 * editing starts, and FPosting while the field is written.
 */
#include "lib/controls/ovkDBDateTimeEdit.h"

#include "lib/controls/EventGuard.h"
#include "platform/core/Exception.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

#include <QKeyEvent>

#include <cmath>

TovkDBDateTimeEdit::TovkDBDateTimeEdit(QWidget *parent)
    : TovkCustomDateTimeEdit(parent)
{
    FDataLink.setControl(this);
    FDataLink.OnActiveChange = [this] { activeChange(); };
    FDataLink.OnDataChange = [this] { dataChange(); };
    FDataLink.OnUpdateData = [this] { updateData(); };
    // Matches the default of FLinkReadOnly; a form has to call setReadOnly(false) before the user
    // can edit.
    setReadOnly(true);
}

TovkDBDateTimeEdit::~TovkDBDateTimeEdit()
{
    // The link is a member and outlives this body, so a callback during its teardown would reach a
    // control already being destroyed.
    FDataLink.OnActiveChange = nullptr;
    FDataLink.OnDataChange = nullptr;
    FDataLink.OnUpdateData = nullptr;
}

void TovkDBDateTimeEdit::setDataSource(TDataSource *Value)
{
    // A data source that goes away detaches the link itself, which then reports the link inactive.
    if (FDataLink.DataSourceFixed())
        return;
    FDataLink.setDataSource(Value);
    applyLinkReadOnly();
}

void TovkDBDateTimeEdit::setDataField(const QString &Value)
{
    FDataLink.setFieldName(Value);
    dataChange();
}

void TovkDBDateTimeEdit::setReadOnly(bool Value)
{
    FLinkReadOnly = Value;
    applyLinkReadOnly();
}

void TovkDBDateTimeEdit::applyLinkReadOnly()
{
    FDataLink.setReadOnly(FLinkReadOnly);
    // FLinkReadOnly keeps the requested state apart from the effective one: with false requested
    // and the link inactive, the control is read-only until activeChange sees the link active.
    TovkCustomDateTimeEdit::setReadOnly(FLinkReadOnly || !FDataLink.Active());
}

void TovkDBDateTimeEdit::activeChange()
{
    TovkCustomDateTimeEdit::setReadOnly(!FDataLink.Active() || FDataLink.ReadOnly());
    if (!FDataLink.Active())
        Clear();
}

void TovkDBDateTimeEdit::dataChange()
{
    // Writing the field can report a data change, which must not reset the control in the middle
    // of updateData.
    if (FPosting)
        return;
    FDataChanging = true;
    runGuarded(this, QStringLiteral("TovkDBDateTimeEdit.DataChange"), [&] {
        TField *field = FDataLink.Field();
        if (FDataLink.Active() && field && !field->IsNull())
            setDateTime(field->AsDateTime());
        else
            Clear();
    });
    FDataChanging = false;
}

void TovkDBDateTimeEdit::Change()
{
    if (!FDataChanging && FDataLink.Active() && FDataLink.DataSet() && !FDataLink.DataSet()->IsEmpty()
        && !FRefreshingState) {
        FRefreshingState = true;
        runGuarded(this, QStringLiteral("TovkDBDateTimeEdit.Change"), [&] {
            // Modified() is called only if the data set really went into edit mode.
            if (FDataLink.Edit())
                FDataLink.Modified();
        });
        FRefreshingState = false;
    }
    TovkCustomDateTimeEdit::Change();
}

void TovkDBDateTimeEdit::updateData()
{
    if (FDataLink.ReadOnly())
        return;
    QString error;
    if (!DateEdit()->validateText(&error))
        throw EovkException(error);
    TField *field = FDataLink.Field();
    if (!field)
        return;
    const bool isSet = DateTime() > 0;
    // An unchanged value leaves the field alone. Null against 0 returns here, as does 45000.5
    // against 45000.5; null against 45000.5 goes on to write, and 45000.5 against 0 goes on to
    // clear.
    if (field->IsNull() == !isSet && (!isSet || field->AsDateTime() == DateTime()))
        return;
    FPosting = true;
    try {
        if (isSet)
            field->setAsDateTime(DateTime());
        else
            field->Clear();
    } catch (...) {
        // Left set after a failed write, the flag would make dataChange ignore later records.
        FPosting = false;
        throw;
    }
    FPosting = false;
}

void TovkDBDateTimeEdit::Reset()
{
    FDataLink.Reset();
}

bool TovkDBDateTimeEdit::partKeyPressed(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    Reset();
    return true;
}

void TovkDBDateTimeEdit::controlExited()
{
    runGuarded(this, QStringLiteral("TovkDBDateTimeEdit.Exit"), [&] {
        // The typed date first; a text that is no date stays for the user, and the date part reports it itself.
        if (!DateEdit()->validateText())
            return;
        // Concerns values whose whole part is negative: -1.75 truncates to -1 and is replaced by
        // Time(), while -0.25 truncates to zero and stays.
        if (std::trunc(DateTime()) < 0)
            setDateTime(Time());
        FDataLink.UpdateRecord();
    });
    // Runs for an invalid date too, since the return above leaves only the lambda.
    TovkCustomDateTimeEdit::controlExited();
}
