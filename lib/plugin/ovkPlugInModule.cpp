/*
 * Answers a call by its FUNCTION parameter: it either describes the module and its functions to
 * the host as ini-like text, or runs the module's handler and then the function of that name. The
 * collection owns the functions and makes them through the module's function class, so a derived
 * module can supply its own type. A function's position gives its section number and, when it is
 * unnamed, its name, so the order of the Add calls matters.
 */
#include "lib/plugin/ovkPlugInModule.h"

#include "lib/foundation/qzvTextPos.h"
#include "platform/core/LineBreak.h"

#include <QUuid>

// --- Functions ---------------------------------------------------------------------------------------------------

TovkPlugInFunction::TovkPlugInFunction(TovkPlugInFunctions *ACollection)
    : FCollection(ACollection)
    , FProtocolOptions(std::make_unique<TovkProtocolOptions>())
{
}

TovkPlugInFunction::~TovkPlugInFunction() = default;

int TovkPlugInFunction::Index() const
{
    return FCollection ? FCollection->IndexOf(this) : -1;
}

QString TovkPlugInFunction::DisplayName() const
{
    // The third function, left unnamed, is called "Function2"; one that is not in its collection
    // gets the index -1.
    return Name.isEmpty() ? QStringLiteral("Function") + QString::number(Index()) : Name;
}

bool TovkPlugInFunction::Execute()
{
    bool successful = true;
    if (OnExecute)
        OnExecute(this, successful);
    return successful;
}

QString TovkPlugInFunction::GetAsText() const
{
    static const char *const access[] = { "Access=3", "Access=2", "Access=1", "Access=0" };
    QStringList lines { QStringLiteral("Name=") + DisplayName(), QStringLiteral("FB=") + FBToCode(qint32(FB), true),
        QStringLiteral("Title=") + Title, QStringLiteral("Description=") + Description };
    // An option line appears only when its flag is set; pfoProtocol writes none.
    if (Options.testFlag(pfoNeedsListFilter))
        lines << QStringLiteral("Filter=1");
    if (Options.testFlag(pfoNeedsListSql))
        lines << QStringLiteral("ListSql=1");
    // The numbers run against the enum: pfaTAVEK (0) is written as Access=3 and pfaAll (3) as
    // Access=0, so a new enum value needs its place in the table too.
    lines << QLatin1String(access[Access]) << QStringLiteral("ProtGroupBy=") + FProtocolOptions->GroupBy
          << QStringLiteral("Info1Caption=") + FProtocolOptions->Info1Caption
          << QStringLiteral("Info2Caption=") + FProtocolOptions->Info2Caption
          << QStringLiteral("Info3Caption=") + FProtocolOptions->Info3Caption
          << QStringLiteral("Info4Caption=") + FProtocolOptions->Info4Caption;
    QString text;
    for (const QString &line : std::as_const(lines))
        text += line + CRLF;
    return text;
}

TovkPlugInFunctions::TovkPlugInFunctions(TovkPlugInModule *AOwner)
    : FOwner(AOwner)
{
}

TovkPlugInFunctions::~TovkPlugInFunctions() = default;

TovkPlugInFunction *TovkPlugInFunctions::Add()
{
    // The virtual call picks the item type; during a base class constructor it does not yet reach
    // a derived module's override.
    FItems.emplace_back(FOwner->GetPlugInFunctionClass()(this));
    return FItems.back().get();
}

int TovkPlugInFunctions::IndexOf(const TovkPlugInFunction *AItem) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == AItem)
            return int(i);
    return -1;
}

// --- Module ------------------------------------------------------------------------------------------------------

TovkPlugInModule::TovkPlugInModule(QObject *AOwner)
    : TovkDllModule(AOwner)
    , FFunctions(std::make_unique<TovkPlugInFunctions>(this))
{
}

// The functions are destroyed before the base destructor deletes the cache and the connection.
TovkPlugInModule::~TovkPlugInModule() = default;

void TovkPlugInModule::Loaded()
{
    TovkDllModule::Loaded();
    // An identifier set in the constructor is kept; without one, each new module gets a different
    // identifier.
    if (GUID.isEmpty())
        GUID = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

TovkPlugInFunctionClass TovkPlugInModule::GetPlugInFunctionClass() const
{
    return [](TovkPlugInFunctions *ACollection) { return new TovkPlugInFunction(ACollection); };
}

QString TovkPlugInModule::GetModuleType() const
{
    return QStringLiteral("PlugIn");
}

bool TovkPlugInModule::DoExecute()
{
    const QString function = GetParam(QStringLiteral("FUNCTION"));
    // The description is written without firing OnExecute; the comparison is case-sensitive.
    if (function == QLatin1String("INFO")) {
        writeInfo();
        return true;
    }
    const bool result = TovkDllModule::DoExecute();
    // A handler that reports failure keeps the named function from running.
    if (!result || IsEmptyText(function))
        return result;
    // The first function with exactly this display name decides the result; with no match the
    // handler's result stands.
    for (int i = 0; i < FFunctions->Count(); ++i)
        if (FFunctions->Items(i)->DisplayName() == function)
            return FFunctions->Items(i)->Execute();
    return result;
}

void TovkPlugInModule::writeInfo()
{
    AddOutputLn(QStringLiteral("[General]"));
    AddOutputLn(QStringLiteral("Functions=") + QString::number(FFunctions->Count()));
    AddOutputLn(QStringLiteral("ID=") + GUID);
    AddOutputLn(QStringLiteral("Type=") + GetModuleType());
    AddOutputLn(QStringLiteral("MaxDBVersion=") + MaxDBVersion.Text());
    AddOutputLn(QStringLiteral("MinDBVersion=") + MinDBVersion.Text());
    for (int i = 0; i < FFunctions->Count(); ++i) {
        AddOutputLn(QString());
        AddOutputLn(QStringLiteral("[Function") + QString::number(i) + u']');
        AddOutputLn(FFunctions->Items(i)->AsText());
    }
}
