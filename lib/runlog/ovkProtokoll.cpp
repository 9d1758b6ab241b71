/*
 * Passes each log entry to the registered loggers and keeps a stack of nested levels behind it.
 * Open pushes a level and makes its options current, Log gives the entry an ID and a running
 * number, and Close writes sums and footer, pops the level and makes the parent current again.
 * ActProtOptions points at the options of the top level and is null when none is open. The entries
 * of a nested level carry the ID of the parent's latest entry as owner, which makes the log a
 * tree. Without an open level Log, DeclareSumme and IncSumme warn and do nothing.
 */
#include "lib/runlog/ovkProtokoll.h"

#include "lib/data/ovkSecretMask.h"
#include "lib/foundation/ovkStringList.h"
#include "lib/foundation/qzvFileInfo.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"

namespace {

const QString LogFunction = QStringLiteral("TovkProtokoll.Log");
const QString NotOpen = QStringLiteral("Protokoll nicht offen");

// The masking's patterns all need one of these words; most entries hold none, and a log writes many entries.
QString withoutSecrets(const QString &Text)
{
    // Both words match in any case: "PASSWORT=x" goes to sqlWithoutSecrets, "Update fertig" comes
    // back as it is. A new masking pattern that needs none of the three words must add its own
    // word here, or it is not tried.
    const bool mayHoldSecret = Text.contains(QStringLiteral("passw"), Qt::CaseInsensitive)
        || Text.contains(QStringLiteral("identified"), Qt::CaseInsensitive) || Text.contains(QStringLiteral("://"));
    return mayHoldSecret ? sqlWithoutSecrets(Text) : Text;
}

} // namespace

// sTV_OWN and iLfdNr are left alone, so the target level keeps its owner and its own numbering.
void TovkProtOptions::Assign(const TovkProtOptions &_Source)
{
    FLineFormat = _Source.FLineFormat;
    FLineFormatStyle = _Source.FLineFormatStyle;
    FHeaderFormat = _Source.FHeaderFormat;
    FHeaderFormatStyle = _Source.FHeaderFormatStyle;
    FFooterFormat = _Source.FFooterFormat;
    FFooterFormatStyle = _Source.FFooterFormatStyle;
    sLastID = _Source.sLastID;
}

TovkProtokoll::TovkProtokoll(QObject *Owner)
    : QObject(Owner)
{
}

// Inside a destructor the virtual call reaches this class's Close, not an override in a derived
// class, whose part is already destroyed.
TovkProtokoll::~TovkProtokoll()
{
    while (isOpen())
        Close();
}

// --- Loggers -----------------------------------------------------------------------------------------------------

void TovkProtokoll::AddLogger(const QString &_sLoggerAlias, TovkCustomLogger *_Logger)
{
    // The unique_ptr becomes the owner; a QObject parent left in place could delete the logger as
    // well.
    _Logger->setParent(nullptr);
    // An alias already in the list is not replaced: both loggers get the entries, but getLogger
    // and DelLogger find the older one. The logger is not opened here, even while a level is open.
    slLoggerList.push_back({ _sLoggerAlias, std::unique_ptr<TovkCustomLogger>(_Logger) });
}

int TovkProtokoll::indexOfLogger(const QString &Alias) const
{
    for (size_t i = 0; i < slLoggerList.size(); ++i)
        if (slLoggerList[i].Alias.compare(Alias, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// The log keeps ownership; the pointer is dead once DelLogger has removed that logger.
TovkCustomLogger *TovkProtokoll::getLogger(const QString &_sLoggerAlias) const
{
    const int i = indexOfLogger(_sLoggerAlias);
    return i < 0 ? nullptr : slLoggerList[size_t(i)].Logger.get();
}

void TovkProtokoll::DelLogger(const QString &_sLoggerAlias)
{
    const int i = indexOfLogger(_sLoggerAlias);
    if (i < 0) {
        runLogIntWarn(QStringLiteral("Protokoll : Logger konnte nicht gefunden werden : ") + _sLoggerAlias,
            QStringLiteral("PROT_LOGGER_NOT_FOUND"), QStringLiteral("DelLogger"), this);
        return;
    }
    slLoggerList.erase(slLoggerList.begin() + i);
}

// Passes the depth counted from zero: 0 with one open level, 2 with three. Call it only with a
// level open, since an empty stack would give -1.
void TovkProtokoll::setLoggerStacks()
{
    for (NamedLogger &logger : slLoggerList)
        logger.Logger->setStack(LevelCount() - 1);
}

// --- Levels ------------------------------------------------------------------------------------------------------

void TovkProtokoll::setOwnerOfCurrent()
{
    const size_t n = slLogStack.size();
    // With two levels open n is 2, so slLogStack[0] supplies the owner: if its latest entry has
    // the ID A, the inner level hangs below A. A parent without an entry gives an empty owner.
    ActProtOptions->sTV_OWN = n == 1 ? QStringLiteral("-1") : slLogStack[n - 2].Options->sLastID;
}

void TovkProtokoll::Open(const QString &_sRefCode)
{
    // The new options start with empty formats; nothing is taken over from the parent. They sit
    // behind a unique_ptr, so ActProtOptions stays valid when the vector grows and moves its
    // elements.
    slLogStack.push_back({ _sRefCode, std::make_unique<TovkProtOptions>() });
    ActProtOptions = slLogStack.back().Options.get();
    if (slLogStack.size() == 1) {
        for (NamedLogger &logger : slLoggerList)
            logger.Logger->Open();
        sRefCode0 = _sRefCode;
    }
    setOwnerOfCurrent();
    setLoggerStacks();
}

void TovkProtokoll::Close()
{
    if (!isOpen()) {
        runLogIntWarn(QStringLiteral("TovkProtokoll.Close : kein Protokoll mehr offen"), QStringLiteral("Close"),
            QString(), this);
        return;
    }
    const QString refCode = slLogStack.back().RefCode;
    const int stack = LevelCount() - 1;
    // The sums belong to the whole log, not to a level. Their counts are not reset here, so each
    // closing level writes the count reached so far: a sum written as 3 by the inner level and
    // raised twice afterwards is written as 5 by the outer one.
    for (const TovkProtSumme &summe : slSummenList) {
        ActProtOptions->sLastID = NewGuidStr();
        for (NamedLogger &logger : slLoggerList)
            logger.Logger->WriteSumme(
                summe, refCode, sRefCode0, ActProtOptions->sLastID, ActProtOptions->sTV_OWN, stack);
    }
    if (!IsEmptyText(ActProtOptions->FFooterFormat)) {
        ActProtOptions->sLastID = NewGuidStr();
        for (NamedLogger &logger : slLoggerList)
            logger.Logger->WriteFooter(ActProtOptions->FFooterFormat, refCode, sRefCode0, ActProtOptions->sLastID,
                ActProtOptions->sTV_OWN, stack);
    }
    // Sums and footer must be written before this: pop_back destroys the options ActProtOptions
    // points to, and the pointer is then set to the parent or to null.
    slLogStack.pop_back();
    if (slLogStack.empty()) {
        for (NamedLogger &logger : slLoggerList)
            logger.Logger->Close();
        sRefCode0.clear();
        ActProtOptions = nullptr;
        return;
    }
    ActProtOptions = slLogStack.back().Options.get();
    setLoggerStacks();
    setOwnerOfCurrent();
}

void TovkProtokoll::Save()
{
    for (NamedLogger &logger : slLoggerList)
        logger.Logger->Save();
}

// --- Entries -----------------------------------------------------------------------------------------------------

void TovkProtokoll::Log(int _level, const QString &_Code, const QString &_Bez, QObject *_RefObj_1, QObject *_RefObj_2,
    const QString &_Info1, const QString &_Info2, const QString &_Info3, const QString &_Info4, int _Count1,
    int _Count2, int _Count3, int _Count4, const QString &_sBem, const QString &_sRefTable, const QString &_sRefID,
    const QString &_sRefObj)
{
    if (!isOpen()) {
        runLogIntWarn(QStringLiteral("TovkProtokoll.Log : Open wurde nicht aufgerufen"), LogFunction, QString(), this);
        return;
    }
    if (!ActProtOptions) {
        runLogIntWarn(QStringLiteral("TovkProtokoll.Log : Open wurde nicht aufgerufen, ActProtOptions ist leer"),
            LogFunction, QString(), this);
        return;
    }
    // Run logs are kept for good and shown to others: no password may reach them, whoever wrote the entry.
    const QString bez = withoutSecrets(_Bez);
    const QString bem = withoutSecrets(_sBem);
    const RunLogValues values { { withoutSecrets(_Info1), withoutSecrets(_Info2), withoutSecrets(_Info3),
                                    withoutSecrets(_Info4) },
        { _Count1, _Count2, _Count3, _Count4 } };
    const QString refCode = slLogStack.back().RefCode;
    // Set once before the loop, so all loggers get the entry under the same ID, and a level opened
    // next takes that ID as its owner. Sums and footers get IDs too but do not raise iLfdNr.
    ActProtOptions->sLastID = NewGuidStr();
    ++ActProtOptions->iLfdNr;
    QString line;
    for (NamedLogger &named : slLoggerList) {
        TovkCustomLogger *logger = named.Logger.get();
        if (!logger->isSimpleLog()) {
            logger->Log(_level, _Code, bez, refCode, sRefCode0, ActProtOptions->sLastID, ActProtOptions->sTV_OWN,
                LevelCount() - 1, ActProtOptions->iLfdNr, iStep, _RefObj_1, _RefObj_2, values.Info[0], values.Info[1],
                values.Info[2], values.Info[3], _Count1, _Count2, _Count3, _Count4, bem, _sRefTable, _sRefID, _sRefObj);
            continue;
        }
        // Built for the first simple logger and reused for the others, so an invalid level is
        // warned about once per entry. A blank text leaves the line empty, and LogSimple is still
        // called with it.
        if (line.isEmpty() && !IsEmptyText(bez))
            line = simpleLine(_level, _Code, bez, values);
        logger->LogSimple(_level, line);
    }
    sendToDebugMonitor(_level, _Code, bez, values);
}

void TovkProtokoll::Log(int _level, const QString &_Code, const QString &_Bez, const QString &_Info1,
    const QString &_Info2, const QString &_Info3, const QString &_Info4, int _Count1, int _Count2, int _Count3,
    int _Count4, const QString &_sBem, const QString &_sRefTable, const QString &_sRefID, const QString &_sRefObj)
{
    Log(_level, _Code, _Bez, nullptr, nullptr, _Info1, _Info2, _Info3, _Info4, _Count1, _Count2, _Count3, _Count4,
        _sBem, _sRefTable, _sRefID, _sRefObj);
}

void TovkProtokoll::LogWarn(const QString &_Code, const QString &_sMsg, const QString &_sInfo1, const QString &_sInfo2,
    const QString &_sInfo3, const QString &_sInfo4)
{
    Log(2, _Code, _sMsg, _sInfo1, _sInfo2, _sInfo3, _sInfo4, 0, 0, 0, 0, QString(), QString(), QString(), QString());
}

void TovkProtokoll::LogError(const QString &_Code, const QString &_sMsg, const QString &_sInfo1, const QString &_sInfo2,
    const QString &_sInfo3, const QString &_sInfo4)
{
    Log(4, _Code, _sMsg, _sInfo1, _sInfo2, _sInfo3, _sInfo4, 0, 0, 0, 0, QString(), QString(), QString(), QString());
}

// A text returned by an override replaces the entry's own text in the simple lines only; the empty
// result here keeps the text passed to Log.
QString TovkProtokoll::getBezForCode(const QString &)
{
    return QString();
}

TDateTime TovkProtokoll::CurrentTime() const
{
    return nowDateTime();
}

QString TovkProtokoll::simpleLine(int Level, const QString &Code, const QString &Bez, const RunLogValues &Values)
{
    QString line;
    if (bLogTimeStamp)
        line = qDateTimeFromDateTime(CurrentTime()).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) + u' ';
    bool valid = true;
    line += runLogLevelPrefix(Level, valid);
    // An invalid level costs a warning, not the entry: the line is still completed and returned.
    if (!valid)
        runLogIntWarn(QStringLiteral("Level nicht gueltig : ") + QString::number(Level), LogFunction, QString(), this);
    QString text = getBezForCode(Code);
    if (IsEmptyText(text))
        text = IsEmptyText(Bez) ? Code : Bez;
    line += text + u' ';
    return line + runLogValuesText(ActProtOptions->FLineFormat, ActProtOptions->FLineFormatStyle, Values);
}

void TovkProtokoll::sendToDebugMonitor(int Level, const QString &Code, const QString &Bez, const RunLogValues &Values)
{
    // bIsLogging breaks a loop: should WriteLogLine lead back to Log of this object, the inner
    // entry reaches the loggers but not the monitor.
    if (bIsLogging || !FindDebugLogWindow())
        return;
    bIsLogging = true;
    WriteLogLine(LogLevelToStr(Level), QStringLiteral("PROTOKOLL"));
    WriteLogLine(QStringLiteral("Code     : ") + Code, QString(), true);
    WriteLogLine(QStringLiteral("Bez      : ") + Bez, QString(), true);
    for (int i = 0; i < 4; ++i)
        if (!IsEmptyText(Values.Info[i]))
            WriteLogLine(QStringLiteral("Info%1    : ").arg(i + 1) + Values.Info[i], QString(), true);
    // Zero and negative counts are left out: 5, 0, -1, 2 give lines for Anzahl1 and Anzahl4 only.
    for (int i = 0; i < 4; ++i)
        if (Values.Count[i] > 0)
            WriteLogLine(
                QStringLiteral("Anzahl%1    : ").arg(i + 1) + QString::number(Values.Count[i]), QString(), true);
    bIsLogging = false;
}

// --- Sums --------------------------------------------------------------------------------------------------------

TovkProtSumme *TovkProtokoll::findSumme(const QString &Code)
{
    for (TovkProtSumme &summe : slSummenList)
        if (summe.Code.compare(Code, Qt::CaseInsensitive) == 0)
            return &summe;
    return nullptr;
}

void TovkProtokoll::DeclareSumme(const QString &_sCode, const QString &_sAusgabe)
{
    if (!isOpen()) {
        runLogIntWarn(NotOpen, QStringLiteral("DeclareSumme"), QString(), this);
        return;
    }
    // A second declaration of the same code, in any case, keeps the first output text and the
    // count.
    if (!findSumme(_sCode))
        slSummenList.push_back({ _sCode, 0, _sAusgabe });
}

void TovkProtokoll::IncSumme(const QString &_sCode)
{
    if (!isOpen()) {
        runLogIntWarn(NotOpen, QStringLiteral("IncSumme"), QString(), this);
        return;
    }
    if (TovkProtSumme *summe = findSumme(_sCode))
        ++summe->Count;
    else
        runLogIntWarn(QStringLiteral("Protokoll : Summe wurde nicht deklariert : ") + _sCode,
            QStringLiteral("IncSumme"), QString(), this);
}

void TovkProtokoll::RevokeSumme(const QString &_sCode)
{
    for (auto it = slSummenList.begin(); it != slSummenList.end(); ++it) {
        if (it->Code.compare(_sCode, Qt::CaseInsensitive) == 0) {
            // erase invalidates the iterator, so the loop must end here.
            slSummenList.erase(it);
            return;
        }
    }
    runLogIntWarn(
        QStringLiteral("Protokoll : Summe nicht gefunden : ") + _sCode, QStringLiteral("RevokeSumme"), QString(), this);
}

// --- Options -----------------------------------------------------------------------------------------------------

void TovkProtokoll::setLogTimeStamp(bool Value)
{
    // The switch holds for the whole log, so a nested level cannot change it for its parents.
    // Before the first Open the count is 0 and it can be set.
    if (LevelCount() <= 1)
        bLogTimeStamp = Value;
}

// Each applies to the current level only; without an open level there is nothing to read or set.

QString TovkProtokoll::LineFormat() const
{
    return ActProtOptions ? ActProtOptions->FLineFormat : QString();
}

// Read for each simple line, so a new format applies from the next entry on.
void TovkProtokoll::setLineFormat(const QString &Value)
{
    if (ActProtOptions)
        ActProtOptions->FLineFormat = Value;
}

TovkFormatStyle TovkProtokoll::LineFormatStyle() const
{
    return ActProtOptions ? ActProtOptions->FLineFormatStyle : fsty_Auto;
}

void TovkProtokoll::setLineFormatStyle(TovkFormatStyle Value)
{
    if (ActProtOptions)
        ActProtOptions->FLineFormatStyle = Value;
}

QString TovkProtokoll::HeaderFormat() const
{
    return ActProtOptions ? ActProtOptions->FHeaderFormat : QString();
}

void TovkProtokoll::setHeaderFormat(const QString &Value)
{
    if (ActProtOptions)
        ActProtOptions->FHeaderFormat = Value;
}

TovkFormatStyle TovkProtokoll::HeaderFormatStyle() const
{
    return ActProtOptions ? ActProtOptions->FHeaderFormatStyle : fsty_Auto;
}

void TovkProtokoll::setHeaderFormatStyle(TovkFormatStyle Value)
{
    if (ActProtOptions)
        ActProtOptions->FHeaderFormatStyle = Value;
}

QString TovkProtokoll::FooterFormat() const
{
    return ActProtOptions ? ActProtOptions->FFooterFormat : QString();
}

// Close reads this when the level ends, so set it between that level's Open and Close; a blank
// value means no footer. While a nested level is open, the call changes the nested level's footer.
void TovkProtokoll::setFooterFormat(const QString &Value)
{
    if (ActProtOptions)
        ActProtOptions->FFooterFormat = Value;
}

TovkFormatStyle TovkProtokoll::FooterFormatStyle() const
{
    return ActProtOptions ? ActProtOptions->FFooterFormatStyle : fsty_Auto;
}

void TovkProtokoll::setFooterFormatStyle(TovkFormatStyle Value)
{
    if (ActProtOptions)
        ActProtOptions->FFooterFormatStyle = Value;
}
