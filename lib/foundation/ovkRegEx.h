#pragma once

#include "lib/foundation/InterfaceBase.h"
#include "platform/core/Exception.h"

#include <QByteArray>
#include <QFlags>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Error of the regular-expression engine (bad pattern, no current match).
TAVEK_EXCEPTION_CLASS(ERegExError, Exception)

// The groups of a match (element 0 the whole match) and the lists of the multi-pattern replace.
using TPReg_Strings = QStringList;

enum TRegExOption {
    preCaseLess = 0x01,
    preMultiLine = 0x02,
    preSingleLine = 0x04,
    preExtended = 0x08,
    preAnchored = 0x10,
    preUnGreedy = 0x20,
    preNoAutoCapture = 0x40,
};
Q_DECLARE_FLAGS(TRegExOptions, TRegExOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TRegExOptions)

class TovkRegEx;

// How a whole text fits a pattern: not at all, as the beginning of a match that more input could complete, or
// matched from its first to its last character.
enum class TRegExFit { None, Partial, Whole };

// Called for every replacement with the computed text, which the handler may change.
using TovkRegExReplaceEvent = std::function<void(TovkRegEx *Sender, QString &ReplaceWith)>;

// Texts go in and come out as UTF-16; the engine works on UTF-8, so offsets and lengths count UTF-8 bytes.
// No identifier: the interface cannot be asked for.
class IovkRegEx : public IInterface {
public:
    virtual void Compile() = 0;
    virtual bool FoundMatch() const = 0;
    virtual bool Compiled() const = 0;
    virtual QString GetGroup(int AIndex) const = 0;
    virtual int GroupCount() const = 0;
    virtual QString MatchedExpression() const = 0;
    virtual int MatchedOffset() const = 0;
    virtual TovkRegExReplaceEvent OnReplace() const = 0;
    virtual TRegExOptions Options() const = 0;
    virtual QString RegEx() const = 0;
    virtual QString Replacement() const = 0;
    virtual int Start() const = 0;
    virtual int SubExpressionCount() const = 0;
    virtual QString GetSubExpression(int AIndex) const = 0;
    virtual QString Subject() const = 0;
    virtual bool Match() = 0;
    virtual bool MatchAgain() = 0;
    virtual QString MatchedText() const = 0;
    virtual int MatchedLength() const = 0;
    virtual QString Replace() = 0;
    virtual bool ReplaceAll() = 0;
    virtual void SetOnReplace(const TovkRegExReplaceEvent &Value) = 0;
    virtual void SetOptions(TRegExOptions Value) = 0;
    virtual void SetRegEx(const QString &Value) = 0;
    virtual void SetReplacement(const QString &Value) = 0;
    virtual void SetStart(int Value) = 0;
    virtual void SetSubject(const QString &Value) = 0;

protected:
    ~IovkRegEx() = default;
};

// Counted when used through the interface; the framework's own routines create and free it directly.
class TovkRegEx : public InterfacedObject<IovkRegEx> {
public:
    TovkRegEx();
    ~TovkRegEx() override;

    void Compile() override;
    bool FoundMatch() const override;
    bool Compiled() const override;
    QString GetGroup(int AIndex) const override;
    int GroupCount() const override;
    QString MatchedExpression() const override;
    int MatchedOffset() const override;
    TovkRegExReplaceEvent OnReplace() const override;
    TRegExOptions Options() const override;
    QString RegEx() const override;
    QString Replacement() const override;
    int Start() const override;
    int SubExpressionCount() const override;
    QString GetSubExpression(int AIndex) const override;
    QString Subject() const override;
    bool Match() override;
    bool MatchAgain() override;
    QString MatchedText() const override;
    int MatchedLength() const override;
    QString Replace() override;
    bool ReplaceAll() override;
    void SetOnReplace(const TovkRegExReplaceEvent &Value) override;
    void SetOptions(TRegExOptions Value) override;
    void SetRegEx(const QString &Value) override;
    void SetReplacement(const QString &Value) override;
    void SetStart(int Value) override;
    void SetSubject(const QString &Value) override;

    // The subject as a whole against the pattern; no current match afterwards. Raises ERegExError for a bad pattern.
    TRegExFit FitWhole();

    QString Groups(int AIndex) const { return GetGroup(AIndex); }
    QString SubExpressions(int AIndex) const { return GetSubExpression(AIndex); }

private:
    class Engine;
    std::unique_ptr<Engine> m_engine;
    TovkRegExReplaceEvent m_onReplace;
};

// 1 on a match (AGroups = the whole match and the groups that took part), 0 without one (AGroups untouched),
// -1 when the engine fails, a bad pattern among them.
int RegExMatch(
    const QString &APattern, const QString &ASubject, TPReg_Strings &AGroups, bool ACaseSensitive, int AStart);

// AMaxCount: 0 replaces nothing, below 0 every match, above 0 at most that many per pattern and subject.
QString RegExReplace(
    const QString &APattern, const QString &AReplacement, const QString &ASubject, bool ACaseSensitive, int AMaxCount);
QString RegExReplaceCount(const QString &APattern, const QString &AReplacement, const QString &ASubject, int &ACount,
    bool ACaseSensitive, int AMaxCount);
void RegExReplaceStrings(
    const QString &APattern, const QString &AReplacement, QStringList &AStrings, bool ACaseSensitive, int AMaxCount);
TPReg_Strings RegExReplaceMulti(const TPReg_Strings &APatterns, const TPReg_Strings &AReplacements,
    const TPReg_Strings &ASubjects, int &ACount, bool ACaseSensitive, int AMaxCount);
