#pragma once

// The module of a plug-in that describes itself: a set of named functions with their rights, options and
// protocol captions, an identifier and the database versions it fits. The parameter "FUNCTION" chooses the
// function; "INFO" writes the self-description that hosts read.

#include "lib/foundation/ovkRights.h"
#include "lib/plugin/ovkDllModule.h"

#include <QFlags>
#include <QString>

#include <memory>
#include <vector>

// Who may run a function, most restricted first.
enum TovkPlugInFunctionAccess { pfaTAVEK, pfaSysop, pfaAdmin, pfaAll };

enum TovkPlugInFunctionOption { pfoNeedsListFilter = 0x1, pfoNeedsListSql = 0x2, pfoProtocol = 0x4 };
Q_DECLARE_FLAGS(TovkPlugInFunctionOptions, TovkPlugInFunctionOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TovkPlugInFunctionOptions)

// How the protocol of a function is grouped and what its four info columns are called.
class TovkProtocolOptions {
public:
    QString GroupBy;
    QString Info1Caption;
    QString Info2Caption;
    QString Info3Caption;
    QString Info4Caption;
};

class TovkPlugInFunctions;

// A QObject so that it can be the Sender of its OnExecute.
class TovkPlugInFunction : public QObject {
public:
    explicit TovkPlugInFunction(TovkPlugInFunctions *ACollection);
    ~TovkPlugInFunction() override;
    TovkPlugInFunction(const TovkPlugInFunction &) = delete;
    TovkPlugInFunction &operator=(const TovkPlugInFunction &) = delete;

    TovkPlugInFunctionAccess Access = pfaAll;
    QString Description;
    quint32 FB = 0;
    QString Name;
    TovkExecuteEvent OnExecute;
    TovkPlugInFunctionOptions Options;
    QString Title;

    TovkProtocolOptions &ProtocolOptions() { return *FProtocolOptions; }
    // The writer copies the given options into the owned ones.
    void SetProtocolOptions(const TovkProtocolOptions &AValue) { *FProtocolOptions = AValue; }

    int Index() const;
    // Name, or "Function" followed by the index when it is empty.
    QString DisplayName() const;
    // The function's lines of the self-description, each ended by CR LF.
    QString AsText() const { return GetAsText(); }
    // Fires OnExecute with the function as Sender; true without handler.
    bool Execute();

protected:
    virtual QString GetAsText() const;

private:
    TovkPlugInFunctions *FCollection;
    std::unique_ptr<TovkProtocolOptions> FProtocolOptions;
};

class TovkPlugInModule;

// The functions of a module, made through the module's function class.
class TovkPlugInFunctions {
public:
    explicit TovkPlugInFunctions(TovkPlugInModule *AOwner);
    ~TovkPlugInFunctions();

    TovkPlugInFunction *Add();
    int Count() const { return int(FItems.size()); }
    TovkPlugInFunction *Items(int AIndex) const { return FItems.at(AIndex).get(); }
    int IndexOf(const TovkPlugInFunction *AItem) const;

private:
    TovkPlugInModule *FOwner;
    std::vector<std::unique_ptr<TovkPlugInFunction>> FItems;
};

// A function class: makes an item of the collection.
using TovkPlugInFunctionClass = TovkPlugInFunction *(*)(TovkPlugInFunctions *ACollection);

class TovkPlugInModule : public TovkDllModule {
    Q_OBJECT
public:
    explicit TovkPlugInModule(QObject *AOwner = nullptr);
    ~TovkPlugInModule() override;

    TovkPlugInFunctions &Functions() { return *FFunctions; }
    QString GUID;
    TovkVersion MaxDBVersion;
    TovkVersion MinDBVersion;

    // A module without identifier gets a new one (in braces).
    void Loaded() override;
    // "INFO" writes the self-description; otherwise the module's handler, then the function named by FUNCTION.
    bool DoExecute() override;

    virtual TovkPlugInFunctionClass GetPlugInFunctionClass() const;
    // "PlugIn".
    virtual QString GetModuleType() const;

private:
    void writeInfo();

    std::unique_ptr<TovkPlugInFunctions> FFunctions;
};
