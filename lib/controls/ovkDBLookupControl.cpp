/*
 * Shows, for the bound field's value, the text that a lookup table holds for it, as a display the
 * user cannot edit. A data change, a new connection or a new SKZ leads to refreshText, which looks
 * the text up afresh.
 */
#include "lib/controls/ovkDBLookupControl.h"

#include "lib/controls/EventGuard.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/ValueLookup.h"
#include "platform/dataset/Field.h"

TovkDBLookupControl::TovkDBLookupControl(QWidget *parent)
    : TovkEdit(parent)
{
    m_dataLink.OnDataChange
        = [this] { runGuarded(this, QStringLiteral("TovkDBLookupControl.DataChange"), [this] { refreshText(); }); };
    setReadOnly(true);
    Loaded();
}

TovkDBLookupControl::~TovkDBLookupControl()
{
    // The link is destroyed after this body, so it must no longer call into the control.
    m_dataLink.OnDataChange = nullptr;
}

void TovkDBLookupControl::setDataSource(TDataSource *Source)
{
    if (m_dataLink.DataSourceFixed())
        return;
    m_dataLink.setDataSource(Source);
}

void TovkDBLookupControl::setConnection(TovkCustomConnection *Connection)
{
    m_connection = Connection;
    refreshText();
}

void TovkDBLookupControl::setLookupSKZ(int SKZ)
{
    // All negative numbers become -1, so refreshText has one value to test: -7 gives an empty
    // code, while 0 gives "0".
    m_lookupSKZ = SKZ < 0 ? -1 : SKZ;
    refreshText();
}

void TovkDBLookupControl::Loaded()
{
    enable(false, false);
}

void TovkDBLookupControl::enable(bool bEnable, bool bKeepEnableState)
{
    Q_UNUSED(bEnable);
    // The request to enable is dropped, so no caller can open the control for input.
    TovkEdit::enable(false, bKeepEnableState);
}

void TovkDBLookupControl::refreshText()
{
    // Cleared first, so that the early return below leaves no text from an earlier record.
    clear();
    TField *field = m_dataLink.Field();
    if (!m_connection || !m_connection->Connected() || IsEmptyText(LookupTable) || IsEmptyText(LookupField)
        || IsEmptyText(LookupKeyField) || !field)
        return;
    const QString code = m_lookupSKZ == -1 ? QString() : QString::number(m_lookupSKZ);
    setText(lookup_value(
        m_connection, LookupTable, code, field->Text(), LookupKeyField, LookupField, true, QStringLiteral(";")));
    // Shows a long text from its beginning, as setText leaves the cursor at the end.
    setCursorPosition(0);
}
