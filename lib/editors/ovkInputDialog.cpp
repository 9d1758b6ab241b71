/*
 * Keeps the control definitions of an input dialog together with its settings, and gives access to
 * their values. AddControl fills the list, and GetValue and SetValue then work on the Value of a
 * definition. The connection and the data source are only borrowed: they are held in guarded
 * pointers that turn null when the object is destroyed.
 */
#include "lib/editors/ovkInputDialog.h"

#include "lib/data/ovkDBConnect.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"

TovkInputDialog::TovkInputDialog(QObject *AOwner)
    : QObject(AOwner)
{
}

TovkInputDialog *TovkInputDialog::CreateTestDlg()
{
    // Has no owner, so the caller must delete it.
    auto *dialog = new TovkInputDialog(nullptr);
    dialog->m_testMode = true;
    return dialog;
}

TovkCustomConnection *TovkInputDialog::Connection() const
{
    // The pointer is stored as a QObject; the cast is valid because setConnection accepts nothing
    // else.
    return static_cast<TovkCustomConnection *>(m_connection.data());
}

void TovkInputDialog::setConnection(TovkCustomConnection *Connection)
{
    m_connection = Connection;
}

TovkDatasource *TovkInputDialog::Datasource() const
{
    return static_cast<TovkDatasource *>(m_datasource.data());
}

void TovkInputDialog::setDatasource(TovkDatasource *Source)
{
    m_datasource = Source;
}

TovkInputControl *TovkInputDialog::AddControl(
    TovkDlgControlType AControlType, const QString &AName, const QString &ACaption, const QString &AFieldName)
{
    TovkInputControl *item = m_controls.Add();
    try {
        item->setName(AName);
    } catch (...) {
        // Add has appended the definition, so the last index is the one to remove.
        m_controls.Delete(m_controls.Count() - 1);
        throw;
    }
    item->ControlType = AControlType;
    item->Caption = ACaption;
    item->FieldName = AFieldName;
    return item;
}

TovkInputControl *TovkInputDialog::FindControl(const QString &AName) const
{
    const int index = m_controls.IndexOf(AName);
    return index < 0 ? nullptr : m_controls.GetControl(index);
}

TovkInputControl *TovkInputDialog::ControlByName(const QString &AName) const
{
    if (TovkInputControl *item = FindControl(AName))
        return item;
    throw EovkException(QStringLiteral("%1: Ein Control mit dem Namen '%2' existiert nicht.").arg(objectName(), AName));
}

// Compares with regard to case: for a definition "Kunde", FindControl accepts "kunde" but GetValue
// and SetValue raise.
TovkInputControl *TovkInputDialog::exactly(const QString &Name) const
{
    for (int i = 0; i < m_controls.Count(); ++i)
        if (m_controls.GetControl(i)->Name() == Name)
            return m_controls.GetControl(i);
    throw Exception(QStringLiteral("Ein Control mit dem Namen %1 existiert nicht.").arg(Name));
}

QVariant TovkInputDialog::GetValue(const QString &AIndex) const
{
    return exactly(AIndex)->Value;
}

void TovkInputDialog::SetValue(const QString &AIndex, const QVariant &AValue)
{
    exactly(AIndex)->Value = AValue;
}

void TovkInputDialog::ClearValues()
{
    for (int i = 0; i < m_controls.Count(); ++i)
        m_controls.GetControl(i)->Value = QVariant();
}

// Copies definitions and settings; both dialogs then refer to the same connection and data source.
// The test mode and an open form stay with their own dialog.
void TovkInputDialog::Assign(const TovkInputDialog &Source)
{
    Caption = Source.Caption;
    Width = Source.Width;
    ButtonStyle = Source.ButtonStyle;
    ColumnStyle = Source.ColumnStyle;
    m_controls.Assign(Source.m_controls);
    m_connection = Source.m_connection;
    m_datasource = Source.m_datasource;
    ReadOnly = Source.ReadOnly;
    ShowCancelButton = Source.ShowCancelButton;
    ShowHelpButton = Source.ShowHelpButton;
    TextBausteineByOwner = Source.TextBausteineByOwner;
    OnButtonClick = Source.OnButtonClick;
    OnHelp = Source.OnHelp;
}
