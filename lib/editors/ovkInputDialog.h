#pragma once

// A dialog component filled with control definitions; the dialog's form is built from them when it is shown.
// This unit holds the definitions and the dialog's settings; names are found without regard to case, values
// by their exact name.

#include "lib/editors/InputControls.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class TDataSource;
class TovkCustomConnection;
class TovkDatasource;

enum TovkDlgButtonStyle { dbsBottom, dbsRight };
enum TovkDlgColumnStyle { dcsSingle, dcsDouble };

class TovkInputDialog : public QObject {
    Q_OBJECT
public:
    explicit TovkInputDialog(QObject *AOwner = nullptr);
    // The test mode: no owner, plain button edits instead of match fields, no owner check.
    static TovkInputDialog *CreateTestDlg();

    QString Caption;
    int Width = 260;
    TovkDlgButtonStyle ButtonStyle = dbsBottom;
    TovkDlgColumnStyle ColumnStyle = dcsSingle;
    TovkInputControls &Controls() { return m_controls; }
    const TovkInputControls &Controls() const { return m_controls; }
    TovkCustomConnection *Connection() const;
    void setConnection(TovkCustomConnection *Connection);
    TovkDatasource *Datasource() const;
    void setDatasource(TovkDatasource *Source);
    bool ReadOnly = false;
    bool ShowCancelButton = true;
    bool ShowHelpButton = false;
    bool TextBausteineByOwner = true;
    std::function<void(TovkInputControl *Sender)> OnButtonClick;
    std::function<void(QObject *Sender)> OnHelp;
    bool testMode() const { return m_testMode; }

    // Appends a definition; a refused name frees it and passes the error on.
    TovkInputControl *AddControl(
        TovkDlgControlType AControlType, const QString &AName, const QString &ACaption, const QString &AFieldName);
    // Nil when absent.
    TovkInputControl *FindControl(const QString &AName) const;
    // Raises EovkException when absent.
    TovkInputControl *ControlByName(const QString &AName) const;
    // The value of the definition named exactly AIndex; raises Exception otherwise.
    QVariant GetValue(const QString &AIndex) const;
    void SetValue(const QString &AIndex, const QVariant &AValue);
    void ClearValues();
    // Builds the form from the definitions, shows it modally and, after OK, takes the values back; true for OK.
    bool ShowDialog();
    // ShowDialog around the current record of Datasource: the fields' values first, written back after OK.
    bool Execute();
    // The form while ShowDialog runs: a standard form, in the test mode a plain one.
    QWidget *Form() const { return m_form; }
    void Assign(const TovkInputDialog &Source);

private:
    TovkInputControl *exactly(const QString &Name) const;

    std::unique_ptr<QWidget> newForm() const;
    // The form with its fields; what is half built goes when building fails.
    QWidget *buildForm();
    bool requiredFilled();
    void takeValuesBack();
    void takeMatchValueBack(TovkInputControl *Item);
    void forgetEditControls();

    TovkInputControls m_controls;
    QPointer<QWidget> m_form;
    QPointer<QObject> m_connection;
    QPointer<QObject> m_datasource;
    bool m_testMode = false;
};
