#pragma once

// The window logger of a run log: indented lines in a list of strings that a window shows (a list view on the
// model, for example).

#include "lib/runlog/RunLogger.h"

#include <QPointer>
#include <QStringListModel>

class TovkWindowLogger : public TovkCustomLogger {
    Q_OBJECT
public:
    explicit TovkWindowLogger(QObject *Owner = nullptr);
    ~TovkWindowLogger() override;

    // A list of its own, freed with the logger.
    void InitStringList();
    // A list of the caller's, which keeps it.
    QStringListModel *ProtLogList() const { return FLogList; }
    void setProtLogList(QStringListModel *Value);

    void LogSimple(int _level, const QString &_sMessage) override;
    void WriteHeader(const QString &_sHeader, const QString &_RefCode, const QString &_RefCode0, const QString &_sID,
        const QString &_sTV_OWN, int _iStack) override;
    void WriteFooter(const QString &_sFooter, const QString &_RefCode, const QString &_RefCode0, const QString &_sID,
        const QString &_sTV_OWN, int _iStack) override;
    void WriteSumme(const TovkProtSumme &_Summe, const QString &_RefCode, const QString &_RefCode0, const QString &_sID,
        const QString &_sTV_OWN, int _iStack) override;

private:
    void addLine(const QString &Line);
    // Each line of Text, indented.
    void addLines(const QString &Text);
    void freeOwnList();

    bool bOwnsList = false;
    QPointer<QStringListModel> FLogList;
};
