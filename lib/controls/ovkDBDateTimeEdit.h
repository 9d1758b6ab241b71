#pragma once

// The data-aware date-time control: the composite bound to one date field of a data source. It shows the field,
// puts the data set into edit mode when the user changes a part, and writes the value when the record is posted:
// an empty date part writes Null; an invalid date part fails the post with the help text. Esc shows the field
// again.

#include "lib/controls/ovkDateTimeEdit.h"
#include "platform/dataset/FieldDataLink.h"

class TDataSource;

class TovkDBDateTimeEdit : public TovkCustomDateTimeEdit {
    Q_OBJECT
public:
    explicit TovkDBDateTimeEdit(QWidget *parent = nullptr);
    ~TovkDBDateTimeEdit() override;

    TDataSource *DataSource() const { return FDataLink.DataSource(); }
    // Kept while the link's data source is fixed; forgotten when the data source goes away.
    void setDataSource(TDataSource *Value);
    QString DataField() const { return FDataLink.FieldName(); }
    void setDataField(const QString &Value);
    // The link's read-only state; the control is read-only as well while the link is inactive.
    void setReadOnly(bool Value) override;

    // Shows the field's value again.
    virtual void Reset();

protected:
    void Change() override;
    bool partKeyPressed(QKeyEvent *event) override;
    void controlExited() override;

private:
    void activeChange();
    void dataChange();
    void updateData();
    void applyLinkReadOnly();

    bool FDataChanging = false;
    TFieldDataLink FDataLink;
    bool FRefreshingState = false;
    bool FPosting = false;
    bool FLinkReadOnly = true;
};
