#pragma once

// The log-in dialog: client, login name, password and server or database. Shown for a database log-on
// (ShowLoginAlias) or for a user of a client (ShowLoginMandantDialog); F2 on the password changes it.

#include <QDialog>
#include <QString>

class QKeyEvent;
class QLabel;
class QPushButton;
class QTimer;
class TovkButtonEdit;
class TovkCustomConnection;
class TovkMatchEdit;
class TovkPanel;

class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget *AOwner = nullptr);
    ~TfrmLogin() override;

    // The steps of the countdown, one second each.
    static constexpr int CountdownSteps = 10;

    // Connects the client edit's match control to Connection.
    void setConnection(TovkCustomConnection *Connection);
    // Arranges the dialog for a user of the client Mandant, which stays disabled.
    void prepareForClient(
        TovkCustomConnection *AConnection, const QString &User, const QString &Mandant, const QString &Caption);
    // Starts or stops the countdown that cancels an unattended dialog.
    void setCountdown(bool On);
    bool countdownActive() const;

    // The password of the login name: the old one checked, then a new one stored for the client found.
    void changePassword();
    void browseServer();
    void chooseClient();

    TovkCustomConnection *Connection = nullptr;
    QString sNewPassw;
    bool bNewPassw = false;

    TovkPanel *const Panel1;
    TovkMatchEdit *const edMandant;
    QPushButton *const btnMandant;
    TovkPanel *const Panel2;
    QLabel *const lblUserName;
    TovkButtonEdit *const edUserName;
    QLabel *const lblPassword;
    TovkButtonEdit *const edPassword;
    QLabel *const lblServer;
    TovkButtonEdit *const edServer;
    QLabel *const lblAliasname;
    TovkButtonEdit *const edAliasname;
    QPushButton *const btnPassword;
    QPushButton *const btnServer;
    QPushButton *const btnCancel;
    QPushButton *const btnLogin;
    QTimer *const tmCountdown;
    QTimer *const tmShow;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void countdownStep();
    void focusFirstEmpty();
    QString m_caption;
    int m_remaining = 0;
};

// A database log-on: user and database (disabled when given); true for "Login" with the three fields' texts.
bool ShowLoginAlias(QString &User, QString &Password, QString &Database);
// A user of a client (client kept disabled) on Connection; true for "Login" with the three fields' texts.
bool ShowLoginMandantDialog(
    TovkCustomConnection *Connection, QString &User, QString &Password, QString &Mandant, const QString &Caption);
