#pragma once

// What a run log hands its loggers: the base logger whose operations do nothing, the named sums, and the one way
// the run log and its loggers report misuse (through the installed user-interaction service, or not at all).

#include <QObject>
#include <QString>

// A named counter of a run log.
struct TovkProtSumme {
    QString Code;
    int Count = 0;
    // The label written with the count.
    QString Ausgabe;
};

class TovkCustomLogger : public QObject {
    Q_OBJECT
public:
    explicit TovkCustomLogger(QObject *Owner = nullptr);
    ~TovkCustomLogger() override;

    virtual void Open();
    virtual void Close();
    // The structured entry, for loggers that are not simple.
    virtual void Log(int _level, const QString &_Code, const QString &_Bez, const QString &_RefCode,
        const QString &_RefCode0, const QString &_sID, const QString &_sTV_OWN, int _iStack, int _iLfdNr, int _iStep,
        QObject *_RefObj_1, QObject *_RefObj_2, const QString &_Info1, const QString &_Info2, const QString &_Info3,
        const QString &_Info4, int _Count1, int _Count2, int _Count3, int _Count4, const QString &_sBem,
        const QString &_sRefTable, const QString &_sRefID, const QString &_sRefObj);
    // The finished line, for simple loggers.
    virtual void LogSimple(int _level, const QString &_sMessage);
    virtual void WriteHeader(const QString &_sHeader, const QString &_RefCode, const QString &_RefCode0,
        const QString &_sID, const QString &_sTV_OWN, int _iStack);
    virtual void WriteFooter(const QString &_sFooter, const QString &_RefCode, const QString &_RefCode0,
        const QString &_sID, const QString &_sTV_OWN, int _iStack);
    virtual void WriteSumme(const TovkProtSumme &_Summe, const QString &_RefCode, const QString &_RefCode0,
        const QString &_sID, const QString &_sTV_OWN, int _iStack);
    virtual void Save();
    virtual void Suspend();
    virtual void Resume();
    bool isSuspended() const { return iSuspendLevel > 0; }

    bool isSimpleLog() const { return bIsSimpleLog; }
    // The nesting depth, set by the run log: open levels minus one.
    int Stack() const { return iStack; }
    void setStack(int Value) { iStack = Value; }

protected:
    // Two blanks per nesting level.
    QString indentation() const;

    bool bIsSimpleLog = false;
    int iStack = 0;
    int iSuspendLevel = 0;
};

// Reports of the run log and its loggers; dropped while no user-interaction service is installed.
void runLogIntWarn(const QString &Text, const QString &Code, const QString &Function, QObject *Sender);
// An error report; with Raise the service is asked to raise it after showing it.
void runLogError(const QString &Text, const QString &Code, const QString &Function, QObject *Sender, bool Raise);
