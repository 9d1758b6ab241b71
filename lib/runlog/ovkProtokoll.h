#pragma once

// The run log: entries with a level, a code, a text and reference data, passed to every registered logger; a
// stack of nested levels (an update, a script section in it, a file in that), named sums written when a level
// closes, and the step number of the following entries. The connection hands its statement errors to it.

#include "lib/data/ovkRunLog.h"
#include "lib/runlog/RunLogLine.h"
#include "lib/runlog/RunLogger.h"
#include "platform/core/DateTimeValue.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

// The options of one open level.
class TovkProtOptions {
public:
    // Copies the three formats with their styles and sLastID.
    void Assign(const TovkProtOptions &_Source);

    QString FLineFormat;
    TovkFormatStyle FLineFormatStyle = fsty_Auto;
    QString FHeaderFormat;
    TovkFormatStyle FHeaderFormatStyle = fsty_Auto;
    QString FFooterFormat;
    TovkFormatStyle FFooterFormatStyle = fsty_Auto;
    // The ID of the latest entry at this level.
    QString sLastID;
    // The owner ID of this level's entries.
    QString sTV_OWN;
    // Entries logged at this level.
    int iLfdNr = 0;
};

class TovkProtokoll : public QObject, public IovkRunLog {
    Q_OBJECT
public:
    explicit TovkProtokoll(QObject *Owner = nullptr);
    // Closes every open level first.
    ~TovkProtokoll() override;

    // --- Loggers: the run log owns them; they receive entries in the order of registration ---
    void AddLogger(const QString &_sLoggerAlias, TovkCustomLogger *_Logger);
    TovkCustomLogger *getLogger(const QString &_sLoggerAlias) const;
    void DelLogger(const QString &_sLoggerAlias);

    // --- Levels ---
    // The first level opens every logger.
    virtual void Open(const QString &_sRefCode);
    // Writes the sums and the footer of the current level; the last level closes the loggers.
    virtual void Close();
    bool isOpen() const override { return !slLogStack.empty(); }
    int LevelCount() const { return int(slLogStack.size()); }
    // Every logger's Save.
    void Save();
    QString RefCode0() const { return sRefCode0; }

    // --- Entries ---
    virtual void Log(int _level, const QString &_Code, const QString &_Bez, QObject *_RefObj_1, QObject *_RefObj_2,
        const QString &_Info1, const QString &_Info2, const QString &_Info3, const QString &_Info4, int _Count1,
        int _Count2, int _Count3, int _Count4, const QString &_sBem, const QString &_sRefTable, const QString &_sRefID,
        const QString &_sRefObj);
    // Without reference objects.
    void Log(int _level, const QString &_Code, const QString &_Bez, const QString &_Info1, const QString &_Info2,
        const QString &_Info3, const QString &_Info4, int _Count1, int _Count2, int _Count3, int _Count4,
        const QString &_sBem, const QString &_sRefTable, const QString &_sRefID, const QString &_sRefObj) override;
    void LogWarn(const QString &_Code, const QString &_sMsg, const QString &_sInfo1 = QString(),
        const QString &_sInfo2 = QString(), const QString &_sInfo3 = QString(), const QString &_sInfo4 = QString());
    void LogError(const QString &_Code, const QString &_sMsg, const QString &_sInfo1 = QString(),
        const QString &_sInfo2 = QString(), const QString &_sInfo3 = QString(), const QString &_sInfo4 = QString());
    // The text for a code; none here.
    virtual QString getBezForCode(const QString &_Code);

    // --- Sums and steps ---
    void DeclareSumme(const QString &_sCode, const QString &_sAusgabe);
    void IncSumme(const QString &_sCode);
    void RevokeSumme(const QString &_sCode);
    void BeginStep(int _iStep) { iStep = _iStep; }
    void EndStep() { iStep = 0; }

    // --- Options of the current level; only while a level is open ---
    bool LogTimeStamp() const { return bLogTimeStamp; }
    // Ignored while more than one level is open.
    void setLogTimeStamp(bool Value);
    QString LineFormat() const;
    void setLineFormat(const QString &Value);
    TovkFormatStyle LineFormatStyle() const;
    void setLineFormatStyle(TovkFormatStyle Value);
    QString HeaderFormat() const;
    void setHeaderFormat(const QString &Value);
    TovkFormatStyle HeaderFormatStyle() const;
    void setHeaderFormatStyle(TovkFormatStyle Value);
    QString FooterFormat() const;
    void setFooterFormat(const QString &Value);
    TovkFormatStyle FooterFormatStyle() const;
    void setFooterFormatStyle(TovkFormatStyle Value);

protected:
    // The clock of the time stamps.
    virtual TDateTime CurrentTime() const;

private:
    struct Level {
        QString RefCode;
        std::unique_ptr<TovkProtOptions> Options;
    };
    struct NamedLogger {
        QString Alias;
        std::unique_ptr<TovkCustomLogger> Logger;
    };

    // The line for the simple loggers; empty for a blank text.
    QString simpleLine(int Level, const QString &Code, const QString &Bez, const RunLogValues &Values);
    void sendToDebugMonitor(int Level, const QString &Code, const QString &Bez, const RunLogValues &Values);
    void setLoggerStacks();
    // "-1" for the outermost level, else the parent's latest entry.
    void setOwnerOfCurrent();
    TovkProtSumme *findSumme(const QString &Code);
    int indexOfLogger(const QString &Alias) const;

    QString sRefCode0;
    int iStep = 0;
    bool bIsLogging = false;
    std::vector<Level> slLogStack;
    std::vector<NamedLogger> slLoggerList;
    std::vector<TovkProtSumme> slSummenList;
    bool bLogTimeStamp = true;
    TovkProtOptions *ActProtOptions = nullptr;
};
