// A plug-in built on the plug-in frame, for the frame's own tests and the host program's. Its module describes
// four functions: "Echo" sends the parameter lines back, "Daten" reads through the call's connection, lookup cache
// and context, "Schreiben" inserts a row through the call's connection, "Fehler" raises.

#include "lib/cache/ovkCacheControl.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/ovkContext.h"
#include "lib/plugin/ovkDllHandler.h"
#include "lib/plugin/ovkPlugInModule.h"
#include "lib/source/DataRequest.h"
#include "lib/source/StatementExec.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

namespace {

// Offers named functions to a host through one exported entry point. Each call of Execute hands
// the shared handler, this module's class and the host's interface and parameter text to
// ExecutePlugIn. The constructor registers the functions with add, which wraps each piece of work
// as an OnExecute handler. A function answers with output lines and reports its result through the
// Successful reference, or throws.
class FrameTestModule : public TovkPlugInModule {
public:
    explicit FrameTestModule(QObject *AOwner)
        : TovkPlugInModule(AOwner)
    {
        GUID = QStringLiteral("{6A1D7E1C-2B0F-4C52-9E3A-51D3F0C0A001}");
        MaxDBVersion = TovkVersion(2, 0, 0, 0);
        MinDBVersion = TovkVersion(1, 5, 0, 0);
        // Empty lines are dropped, so "A=1\r\n\r\nB=2" comes back as two lines. Successful is left
        // as the caller set it.
        add(QStringLiteral("Echo"), [this](bool &) {
            for (const QString &line : ParamsText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                AddOutputLn(line);
        });
        add(QStringLiteral("Daten"), [this](bool &Successful) {
            TovkDatasource ds;
            ds.setConnection(GetDefaultConnection());
            ds.SetDataMode(dm_Default);
            // data_request reports success as 0, hence the comparison. The count is read only
            // then; the lookup and user lines below are written even after a failed request.
            Successful = data_request(nullptr, &ds, QStringLiteral("select count(*) as anzahl from t_frame"),
                             QStringLiteral("FramePlugin"), QString(), true)
                == 0;
            if (Successful)
                AddOutputLn(
                    QStringLiteral("Anzahl=") + ds.DataSet()->FieldByName(QStringLiteral("ANZAHL"))->AsString());
            AddOutputLn(QStringLiteral("Bez=")
                + GetGlobalCacheControl()->LookupTableField(QStringLiteral("t_frame"), QStringLiteral("code"),
                    GetParam(QStringLiteral("Code")), QStringLiteral("bez"), QStringLiteral(";"), cnue_AcceptSilent,
                    false));
            AddOutputLn(QStringLiteral("User=") + GlobalContext->GloParam(QStringLiteral("GloUser"), QString()));
        });
        add(QStringLiteral("Schreiben"), [this](bool &Successful) {
            Successful = exec_sql(nullptr,
                QStringLiteral("insert into t_frame (code, bez) values ('neu', '") + GetParam(QStringLiteral("Bez"))
                    + QStringLiteral("')"));
        });
        add(QStringLiteral("Fehler"),
            [](bool &) { throw EovkException(QStringLiteral("Absichtlich fehlgeschlagen")); });
    }

private:
    void add(const QString &AName, std::function<void(bool &)> AWork)
    {
        TovkPlugInFunction *function = Functions().Add();
        function->Name = AName;
        // The work is moved into the closure, so it lives as long as the handler and not just
        // until add returns. The sender is ignored.
        function->OnExecute = [work = std::move(AWork)](QObject *, bool &Successful) { work(Successful); };
    }
};

TovkDllHandler &handler()
{
    // Built on the first call and kept for later ones, so successive Execute calls in the loaded
    // library share one handler.
    static TovkDllHandler instance;
    return instance;
}

} // namespace

// C linkage keeps the exported name unmangled, and default visibility keeps it exported even when
// the library is built with hidden symbols.
extern "C" __attribute__((visibility("default"))) bool Execute(IInterface *AIntf, const char16_t *AParams)
{
    return ExecutePlugIn(handler(), moduleClassOf<FrameTestModule>(), AIntf, AParams);
}
