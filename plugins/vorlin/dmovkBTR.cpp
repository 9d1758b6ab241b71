/*
 * Runs the commands that confirm or reject staged notices and reports the outcome to the host as a
 * flag and a message. The execute handler picks the command, lets the confirm or reject method do
 * the work and rolls back if an exception escapes. The remaining methods support that work: they
 * read the selected notices into dsUsecase, pass the user's departments to the database package,
 * and look after hints, documents and the current establishment.
 */
#include "plugins/vorlin/dmovkBTR.h"

#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/ovkContext.h"
#include "lib/runlog/PackageContext.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/Exception.h"
#include "plugins/vorlin/NoticeHints.h"
#include "plugins/vorlin/NoticeStatements.h"
#include "plugins/vorlin/StagedKey.h"
#include "plugins/vorlin/VorlinResult.h"
#include "plugins/vorlin/vorlinProcess.h"

#include <QStringList>

namespace {

// Written in lower case because the incoming command is lowered before it is compared.
const QString CommandConfirm = QStringLiteral("vorlin_import_confirm");
const QString CommandConfirmMark = QStringLiteral("vorlin_import_confirm_mark");
const QString CommandReject = QStringLiteral("vorlin_import_reject");

// Fallback wording, used only if the command left no message of its own.
QString defaultResultText(bool Confirm, bool Successful)
{
    if (Confirm)
        return Successful ? QStringLiteral("Die Bestätigung wurde verarbeitet.")
                          : QStringLiteral("Die Bestätigung wurde abgebrochen.");
    return Successful ? QStringLiteral("Die Ablehnung wurde verarbeitet.")
                      : QStringLiteral("Die Ablehnung wurde abgebrochen.");
}

} // namespace

TdmovkBTR::TdmovkBTR(QObject *AOwner)
    : TovkPlugInModule(AOwner)
{
    GUID = QStringLiteral("{1A79BE41-A609-48BB-951C-DABAB20CF4C0}");
    MinDBVersion = TovkVersion(1, 20, 0, 0);
    MaxDBVersion = TovkVersion(0, 0, 0, 0);
    // The host starts the module through this handler. The lambda holds this, so it must not be
    // called after the module is gone.
    OnExecute = [this](QObject *Sender, bool &Successful) { ovkPlugInModuleExecute(Sender, Successful); };
}

TdmovkBTR::~TdmovkBTR()
{
    freeSelection();
}

void TdmovkBTR::ovkPlugInModuleExecute(QObject *Sender, bool &Successful)
{
    Q_UNUSED(Sender);
    // The frame hands true in; a command that is not run answers false.
    Successful = false;
    const QString command = GetParam(QStringLiteral("Command")).toLower();
    Verfahren = QStringLiteral("VORLIN");
    // Both confirm commands take the same path; the mark variant differs only in the flag given to
    // ConfirmUsecases.
    const bool confirm = command == CommandConfirm || command == CommandConfirmMark;
    if (!confirm && command != CommandReject)
        return;
    try {
        if (confirm) {
            Successful = ConfirmUsecases(command == CommandConfirmMark);
        } else {
            // Clears what an earlier command left behind; an old message would otherwise keep the
            // default text from being set at the end.
            setResultMessage(QString());
            clearResultBtsId();
            Successful = RejectUsecases();
        }
    } catch (const Exception &E) {
        // The rollback comes first, so that nothing half done stays open while the failure is
        // reported. Successful is reset because the exception ends the command whatever was
        // reached before.
        dropUnfinishedWork();
        setResultMessage(E.message());
        Successful = false;
    } catch (...) {
        // Exceptions of other types are not turned into a message: the open work is dropped and
        // the host receives the exception.
        dropUnfinishedWork();
        throw;
    }
    if (resultMessage().isEmpty())
        setResultMessage(defaultResultText(confirm, Successful));
}

void TdmovkBTR::dropUnfinishedWork()
{
    // The connection shares the host's transaction: what a broken command leaves open would become durable at the
    // host's next commit or log-off, although the user was told that it failed.
    if (Connection()->Connected())
        rollbackNotice(Connection());
}

// On success the rows are in dsUsecase; otherwise the result message is set and the caller only
// has to stop. Nothing is inserted between the three parts, so Head and Tail must bring the spaces
// and brackets that the condition needs.
bool TdmovkBTR::readSelection(const QString &Head, const QString &Tail)
{
    // The host's condition is SQL by contract; it stands between the two parts as it comes.
    const QString SQL = Head + GetParam(QStringLiteral("AuswahlFilter")) + Tail;
    if (data_request_found(dsUsecase, SQL, QStringLiteral("Usecase holen"), true))
        return true;
    setResultMessage(QStringLiteral("Der Usecase konnte nicht gelesen werden."));
    return false;
}

void TdmovkBTR::freeSelection()
{
    DsFree(dsUsecase);
}

// LISTAGG is given no separator, so the departments B, L and T arrive as "BLT". It has to run
// before the package calls that depend on these letters, and on the same connection.
void TdmovkBTR::handDepartmentsToPackage()
{
    // The department letters the user may work in, joined, for the package's following calls on this connection.
    runNoticeStatement(Connection(),
        QStringList { QStringLiteral("DECLARE vFB vis_d0101.fb%TYPE; "), QStringLiteral("BEGIN "),
            QStringLiteral("  SELECT LISTAGG( a0101_06.FB ) WITHIN GROUP ( ORDER BY a0101_06.fb ) fb "),
            QStringLiteral("  INTO vFB "), QStringLiteral("  FROM vis_a0101 a0101_06 "),
            QStringLiteral("  WHERE a0101_06.deleted = 0 "), QStringLiteral("  AND a0101_06.skz = 6 "),
            QStringLiteral("  AND ::glo_FB_filter(alias=a0101_06,level=m,al=2,useproz=0):: ; "),
            QStringLiteral("  vorlin.Set_Mandant_fb(vFB); "), QStringLiteral("END; ") }
            .join(u'\r'),
        true);
}

// Text goes in as the new hints and comes back as the full content of the field, exactly as the
// field holds it. Blank hints leave both the field and Text untouched.
void TdmovkBTR::AppendHints(TovkDatasource *Datasource, QString &Text)
{
    if (Text.trimmed().isEmpty())
        return;
    const QString field = QStringLiteral("ERROR_MESSAGE");
    Datasource->asString(field, withHints(Datasource->asString(field), Text));
    Text = Datasource->asString(field);
}

// Needs the parameter, which counts as off when it is not set, and a notice whose quelle is
// exactly VORLIN. dsUsecase must stand on the notice in question.
bool TdmovkBTR::addsDocuments() const
{
    return GlobalContext->GetParamBool(QStringLiteral("Formulare"), QStringLiteral("OVK_BTR_VORLIN"),
               QStringLiteral("DokuVerw_hinzufuegen"), false)
        && dsUsecase->asString(QStringLiteral("quelle")) == QLatin1String("VORLIN");
}

// Count is the caller's running total and rises only if the report was really added, so an
// unchanged value means either not wanted or not added.
void TdmovkBTR::AddToDocumentManagement(int &Count)
{
    if (!addsDocuments())
        return;
    if (AddNoticeReportToDms(dsUsecase->getConnection(), stagedKey(dsUsecase, QStringLiteral("id"))))
        ++Count;
}

// The id is put into the global and trace parameters first, since dbSetD0101ID receives only the
// connection and no id.
void TdmovkBTR::SetCurrentEstablishment(const QString &D0101_ID)
{
    GlobalContext->SetGloParam(QStringLiteral("GloD0101_ID"), D0101_ID);
    GlobalContext->SetTraceParam(QStringLiteral("D0101_ID"), D0101_ID);
    dbSetD0101ID(Connection());
}
