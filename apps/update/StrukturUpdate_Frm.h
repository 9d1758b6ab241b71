#pragma once

// The dialog that asks for the database password before a structure update may run.

#include <QDialog>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// 0 when a connection with these credentials works.
using TCheckConnectProc = std::function<int(const QString &_sUser, const QString &_sPassword)>;

class TStrukturUpdateFrm : public QDialog {
    Q_OBJECT
public:
    explicit TStrukturUpdateFrm(QWidget *Owner);
    ~TStrukturUpdateFrm() override;

    void Init(
        const QString &_sUser, const QString &_sServer, const QString &_sDataBase, TCheckConnectProc _ConnectProc);

    QPlainTextEdit *edProtokoll;
    QLineEdit *edUser;
    QLineEdit *edPasswort;
    QLineEdit *edServer;
    QLineEdit *edDatabase;
    QPushButton *btnTestConn;
    QPushButton *btnOk;
    QPushButton *btnCancel;

public Q_SLOTS:
    void btnTestConnClick();

private:
    TCheckConnectProc ConnectProc;
};
