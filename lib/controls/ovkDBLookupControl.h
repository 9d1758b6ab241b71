#pragma once

// A read-only text field showing, for the key in a field of the current record, the text of a catalogue entry:
// the key is looked up in the catalogue table (lookup cache or a bound select on the connection). It never edits
// and is always disabled.

#include "lib/controls/FieldDataLink.h"
#include "lib/controls/ovkEdit.h"
#include "lib/data/ovkDBConnect.h"

#include <QPointer>

class TovkDBLookupControl : public TovkEdit {
    Q_OBJECT
public:
    explicit TovkDBLookupControl(QWidget *parent = nullptr);
    ~TovkDBLookupControl() override;

    TDataSource *DataSource() const { return m_dataLink.DataSource(); }
    // Kept while the link's data source is fixed.
    void setDataSource(TDataSource *Source);
    QString DataField() const { return m_dataLink.FieldName(); }
    void setDataField(const QString &Name) { m_dataLink.setFieldName(Name); }
    TovkCustomConnection *Connection() const { return m_connection; }
    // Recomputes the text; a freed connection reads back as none.
    void setConnection(TovkCustomConnection *Connection);
    QString LookupTable;
    QString LookupKeyField;
    // A field or ";"-separated fields whose texts are shown.
    QString LookupField;
    int LookupSKZ() const { return m_lookupSKZ; }
    // Values below 0 become -1 (no code); recomputes the text.
    void setLookupSKZ(int SKZ);

    // After loading: disabled for good.
    void Loaded();
    // Always disables; bKeepEnableState is passed on.
    void enable(bool bEnable, bool bKeepEnableState);
    // Looks the linked field's key up again.
    void refreshText();

private:
    FieldDataLink m_dataLink;
    QPointer<TovkCustomConnection> m_connection;
    int m_lookupSKZ = -1;
};
