/*
 * Settles the unsaved changes of a data source: a pending edit is posted, the decision comes from
 * the mode or from the user, and the change log is then applied or dropped by repeating the last
 * request. Two guards keep the controls quiet and the update mode on for one scope, so an early
 * return or an exception undoes them. The reconcile parameters are shared state: cleared at the
 * start and read at the end, because a code set on the way becomes the result.
 */
#include "lib/source/ApplyUpdates.h"

#include "lib/data/GloParams.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/ChoiceQuestion.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"

namespace {

const QString SaveQuestion = QStringLiteral("Wollen Sie die Änderungen speichern?");

// Not copyable: a second object would enable the controls twice for one disabling.
class ControlsPause {
public:
    explicit ControlsPause(TDataSet *DataSet)
        : m_dataSet(DataSet)
    {
        m_dataSet->DisableControls();
    }
    ~ControlsPause() { m_dataSet->EnableControls(); }
    ControlsPause(const ControlsPause &) = delete;
    ControlsPause &operator=(const ControlsPause &) = delete;

private:
    TDataSet *m_dataSet;
};

// The provider's update mode, switched on for one save and back to what it was.
class UpdateModeOn {
public:
    // The old mode is read while the members are initialised, before the body switches it on; read
    // later, it would be on in any case.
    UpdateModeOn(TovkCustomConnection *Connection, const QString &Provider)
        : m_connection(Connection)
        , m_provider(Provider)
        , m_was(Connection->getUpdateMode(Provider))
    {
        m_connection->setUpdateMode(m_provider, true);
    }
    ~UpdateModeOn() { m_connection->setUpdateMode(m_provider, m_was); }
    UpdateModeOn(const UpdateModeOn &) = delete;
    UpdateModeOn &operator=(const UpdateModeOn &) = delete;

private:
    TovkCustomConnection *m_connection;
    QString m_provider;
    bool m_was;
};

// A code left by an earlier request would otherwise come back as the result of apply_updates,
// which prefers a nonzero GloReconcileCode.
void clearReconcile()
{
    setGloText(QStringLiteral("GloReconcileText"), QString());
    setGloInt(QStringLiteral("GloReconcileCode"), 0);
    setGloInt(QStringLiteral("GloReconcileNum"), 0);
}

enum class Choice { Save, Discard, Cancel };

Choice choiceOf(const QString &Mode)
{
    // Case is dropped here, so "j" and "J" both save; apply_updates tells them apart later by the
    // untouched Mode.
    const QString mode = Mode.toUpper();
    if (mode == QLatin1String("J"))
        return Choice::Save;
    if (mode == QLatin1String("N"))
        return Choice::Discard;
    switch (AskYesNoCancel(SaveQuestion)) {
    case 0:
        return Choice::Save;
    case 1:
        return Choice::Discard;
    default:
        return Choice::Cancel;
    }
}

// Sends the opening request again so that the provider knows statement and table, then applies every change.
int save(TovkCustomConnection *Connection, TovkClientDataSet *Cds)
{
    Connection->setParam(QString(), QString());
    if (!IsEmptyText(Cds->InternLastParam))
        bindRequestValues(Connection, Cds, Cds->InternLastParam);
    // Stays in scope until ApplyUpdates has returned its count, so both the request and the
    // writing run with the mode on.
    UpdateModeOn updating(Connection, Cds->ProviderName());
    Cds->DataRequest(Cds->InternLastSQL);
    return Cds->ApplyUpdates(-1);
}

void reload(TovkDatasource *DataSource, TovkClientDataSet *Cds, int RecNo)
{
    repeatLastRequest(DataSource);
    // The repeated request may bring fewer rows: with 5 rows, position 5 is restored and position
    // 7 is not.
    if (RecNo > 0 && RecNo <= Cds->RecordCount())
        Cds->setRecNo(RecNo);
}

} // namespace

bool takeEditsFromControls(TDataSet *Data)
{
    const bool editing = Data->State() == TDataSetState::dsEdit || Data->State() == TDataSetState::dsInsert;
    if (editing)
        Data->UpdateRecord();
    return editing;
}

// With MinChanges 3, one logged change gives 1 + 1 = 2 and the call ends with 0; two give 3 and it
// goes on.
int apply_updates(TovkCustomConnection *Connection, TovkDatasource *DataSource, const QString &Mode, int MinChanges)
{
    if (DataSource->DataMode() != dm_Default) {
        IntWarning(
            QStringLiteral("apply_updates darf nur noch fuer Datenmengen im \"Standard-Modus\" aufgerufen werden."),
            DataSource);
        return -1;
    }
    clearReconcile();
    TovkClientDataSet *cds = DataSource->clientDataSet();
    if (!cds || !cds->Active())
        return 0;
    // The pending edit counts as the one more change.
    if (MinChanges >= 2 && cds->ChangeCount() + 1 < MinChanges)
        return 0;
    const bool editing = takeEditsFromControls(cds);
    ControlsPause pause(cds);
    TovkCustomConnection *connection
        = Connection ? Connection : qobject_cast<TovkCustomConnection *>(cds->RemoteServer());
    if (editing)
        cds->Post();
    // Counted after the Post, which brings the pending edit into the log; with nothing there the
    // user is not asked.
    if (cds->ChangeCount() == 0)
        return 0;
    const Choice choice = choiceOf(Mode);
    if (choice == Choice::Cancel)
        return 99;
    const int recNo = cds->RecNo();
    int result = 1;
    if (choice == Choice::Save) {
        result = save(connection, cds);
        setGloInt(QStringLiteral("GloReconcileNum"), result);
        // Only the small "j" reloads, and only with no record refused, since reloading would drop
        // the refused changes from the log.
        if (Mode == QLatin1String("j") && result == 0)
            reload(DataSource, cds, recNo);
    } else {
        reload(DataSource, cds, recNo);
    }
    // Read last, so that a code set during the save or the reload wins: a count of 2 with code 1
    // returns 1.
    const int code = gloInt(QStringLiteral("GloReconcileCode"));
    return code != 0 ? code : result;
}

// The mode is given in both cases, so no question is asked, and MinChanges 0 turns the threshold
// off.
int apply_updates_ds(TovkCustomConnection *Connection, TovkDatasource *DataSource, bool Reload)
{
    if (DataSource->DataSet() && DataSource->DataSet()->Active())
        return apply_updates(Connection, DataSource, Reload ? QStringLiteral("j") : QStringLiteral("J"), 0);
    clearReconcile();
    return 0;
}

int ask_save_changes()
{
    const int choice = AskChoiceOfThree(QStringLiteral("Bestätigen"), SaveQuestion,
        QStringLiteral("Speichern und Weiter;Änderungen verwerfen und Weiter;Abbrechen"),
        QStringLiteral("Die Daten werden gespeichert. Die begonnene Aktion wird fortgesetzt.;"
                       "Die Daten werden nicht gespeichert, alle noch nicht gespeicherten Änderungen gehen verloren. "
                       "Die begonnene Aktion wird fortgesetzt.;"
                       "Die begonnene Aktion wird abgebrochen. Die Daten können weiter bearbeitet werden."));
    // The dialog counts its answers from 1, while the results count from 0.
    return choice == 1 ? 0 : choice == 2 ? 1 : 99;
}
