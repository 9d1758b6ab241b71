#pragma once

// The small name-and-password dialog: a new user, a new client, a password change, a new password or the password
// of an e-mail attachment, each mode with its caption, fields and explanation.

#include "lib/controls/ovkStdDialog.h"

#include <QString>

class QLabel;
class QPlainTextEdit;
class TovkEdit;

class TfrmLoginNew : public TfrmovkStdDialog {
    Q_OBJECT
public:
    explicit TfrmLoginNew(QWidget *AOwner = nullptr);
    ~TfrmLoginNew() override;

    // The longest password the user table keeps.
    static constexpr int MaxPasswordLength = 32;

    // Arranges the dialog for Mode with the explanation (the modes "C" and "M" bring their own).
    void setMode(const QString &Mode, const QString &Explanation, bool KeepCase);
    void actOkExecute(QObject *Sender) override;

    QString sMode;
    bool bAllowEmptyPassw = false;

    TovkPanel *const panelText;
    QPlainTextEdit *const edText;
    QLabel *const lblName;
    TovkEdit *const edName;
    QLabel *const lblPassw1;
    TovkEdit *const edPassw1;
    QLabel *const lblPassw2;
    TovkEdit *const edPassw2;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool refuse(const QString &Text, QWidget *Focus, bool ClearPasswords);
    QString passwordProblem() const;
};

// Shows the dialog modally; true for OK with Name and Password (padded with blanks to 32 characters) from its
// fields. False also while another such dialog is open.
bool ExecuteLoginNew(QWidget *Owner, const QString &Caption, const QString &Mode, QString &Name, QString &Password,
    const QString &Explanation, bool AllowEmptyPassword, bool KeepCase);
// Mode "P": a new password for the given name.
bool ShowNewPassword(QString &Name, QString &Password, bool AllowEmptyPassword, bool KeepCase);
