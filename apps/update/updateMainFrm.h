#pragma once

// The updater's window: one run brings the database up to date through the system library and logs each step.

#include "apps/update/SysDll.h"

#include <QByteArray>
#include <QWidget>

#include <optional>

class QPlainTextEdit;
class QPushButton;

class TUpdateMain_Frm : public QWidget {
    Q_OBJECT
public:
    // ProgramDir: the folder of update.ini, update.log and the library (the program's folder).
    explicit TUpdateMain_Frm(const QString &ProgramDir, QWidget *Parent = nullptr);
    ~TUpdateMain_Frm() override;

    void Start();
    void AddLog(const QString &Text);
    int RunStructUpdateDialog();
    int CheckConnect(const QString &User, const QString &Password);

    QPlainTextEdit *edProtokoll;
    QPushButton *btnStart;
    QPushButton *btnClose;

    QString sIniFile;
    QString sConnIniFile;
    QString sUser;
    QString sDatabase;
    QString sServer;
    bool bIsMSSQL = false;

public Q_SLOTS:
    void btnStartClick();

protected:
    // Closing the window would end the program under a run, as Beenden would.
    void closeEvent(QCloseEvent *event) override;

private:
    // The run from the connection on; false when it ended before the update.
    void runConnected();
    bool connectFirst();
    void askLibrary();
    QString libraryParam(const char *Name);
    // Why a connect failed: the exception's message, else the library's reason; none after success.
    std::optional<QString> failureReason(int Code, const std::optional<QString> &Exception);
    // "server/database" as the library names them; the alias itself may hold a password.
    QString logOnTarget() const;

    QString m_programDir;
    SysDll m_sysDll;
    // A run is under way: the library lets events through while it works, and a second run would free the
    // session of the first under it.
    bool m_running = false;
    // The buffers handed to the library for the whole run.
    QByteArray m_connIniBuffer;
    QByteArray m_iniBuffer;
    QByteArray m_logFileBuffer;
};
