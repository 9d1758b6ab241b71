/*
 * Checks a log-in by client code, user name and password hash, and publishes what it finds as
 * global parameters. LoadUserContext prepares the hash and calls checkUser, which runs the steps
 * of a UserCheck in a fixed order: version, client, system user, user row, then the user's
 * details. The steps share one data source and also pass values on through the global parameters,
 * so their order matters. The flag loaded holds the outcome of the last check. A UserContextKeeper
 * saves the parameters, the flag and the connection's update user and puts them back when it is
 * destroyed.
 */
#include "lib/selection/UserContext.h"

#include "lib/data/GloParams.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvCipher.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/runlog/PackageContext.h"
#include "lib/runlog/ovkExceSQLRunner.h"
#include "lib/selection/S50Records.h"
#include "lib/source/BoundValues.h"
#include "lib/source/DataRequest.h"
#include "lib/source/SqlValueLookups.h"
#include "lib/source/SystemTimeCheck.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ValueLookup.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/DateTimeValue.h"
#include "platform/core/SystemCase.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

#include <QDate>

#include <memory>
#include <optional>

// An unknown name and a wrong password both end in this one text, so the message does not tell
// which of the two it was.
const QString UserCheckRefused = QStringLiteral("Die Anmeldeinformationen sind nicht gültig.");

namespace {

// This list and CommunicationColumns are read with the same index: entry 2, GloKom_Telefon, takes
// its value from kom_tel. Both must keep the same length and order.
const QStringList CommunicationParams
    = { QStringLiteral("GloKom_EMail"), QStringLiteral("GloKom_Internet"), QStringLiteral("GloKom_Telefon"),
          QStringLiteral("GloKom_Telefax"), QStringLiteral("GloKom_Mobil"), QStringLiteral("GloKom_Weitere") };
const QStringList CommunicationColumns = { QStringLiteral("kom_email"), QStringLiteral("kom_internet"),
    QStringLiteral("kom_tel"), QStringLiteral("kom_fax"), QStringLiteral("kom_mobil"), QStringLiteral("kom_sonst") };

// The columns of CommunicationColumns are read from this result by name, so each of them has to be
// selected here and in DepartmentStatement.
const QString ClientObjectStatement = QStringLiteral("select skz, GLO_A24_SID, \r\n"
                                                     "  kom_tel, kom_fax, kom_mobil, kom_email, kom_internet, "
                                                     "kom_sonst \r\n"
                                                     "from vis_d0101 \r\n"
                                                     "where \r\n"
                                                     "  (ID = :id)");
// Names are unique only within a client as far as this check goes, hence the condition on
// S50_SID00. findUser binds the upper-cased name first and the client second.
const QString UserStatement = QStringLiteral("select \r\n"
                                             "  sid \r\n"
                                             " ,s50_sid0 \r\n"
                                             " ,s52_sid \r\n"
                                             " ,passwort \r\n"
                                             " ,d0102_id \r\n"
                                             " ,code \r\n"
                                             " ,bez \r\n"
                                             " ,begin_date \r\n"
                                             " ,end_date \r\n"
                                             " ,params \r\n"
                                             "from vis_s50 \r\n"
                                             "where \r\n"
                                             "      (upper(code) = :code) \r\n"
                                             "  and (S50_SID00 = :S50_SID00) \r\n"
                                             "  and (deleted = 0) \r\n"
                                             "  and (skz = 3)");
const QString DepartmentStatement = QStringLiteral("select id, code, kuerzel, \r\n"
                                                   "  kom_tel, kom_fax, kom_mobil, kom_email, kom_internet, "
                                                   "kom_sonst from vis_d010200 \r\n"
                                                   "where \r\n"
                                                   "  (d0101_id = :d0101_id) and \r\n"
                                                   "  (d0102_id = :d0102_id) ");
// A role counts only while both its assignment and the role itself are not deleted. The order by
// bez is also the order of the keys in GloUserRoles.
const QString RolesStatement = QStringLiteral("select s5001.s52_sid \r\n"
                                              "from \r\n"
                                              "  vis_s5001 s5001 \r\n"
                                              " ,vis_s52 s52 \r\n"
                                              "where \r\n"
                                              "     s5001.s52_sid = s52.sid \r\n"
                                              " and s5001.s50_sid = :s50_sid\r\n"
                                              " and s5001.deleted = 0 \r\n"
                                              " and s52.deleted = 0 \r\n"
                                              "order by s52.bez");

QString quoted(const QString &Name)
{
    return u'"' + Name + u'"';
}

QString text(TovkDatasource *DataSource, const QString &Field)
{
    return DataSource->DataSet()->FieldByName(Field)->AsString();
}

// A date not later than the last day of 1999 means no limit.
std::optional<QDate> validityDay(TField *Field)
{
    if (Field->IsNull() || Field->AsDateTime() <= encodeDateTime(1999, 12, 31))
        return std::nullopt;
    // The time of day is dropped, so validToday compares whole days.
    return qDateFromDateTime(Field->AsDateTime());
}

bool validToday(TovkDatasource *DataSource)
{
    const QDate today = DateTimeParts::currentDate();
    const auto begin = validityDay(DataSource->DataSet()->FieldByName(QStringLiteral("begin_date")));
    const auto end = validityDay(DataSource->DataSet()->FieldByName(QStringLiteral("end_date")));
    // Both limits belong to the valid span: an end date of today still passes, one of yesterday
    // does not. A missing limit leaves its side open.
    return !(begin && today < *begin) && !(end && today > *end);
}

// Neither side may be blank: a user without stored password cannot log in by hand.
bool passwordMatches(const QString &Stored, const QString &Hash)
{
    // Only the stored value is trimmed and upper-cased here; Hash must arrive that way, which
    // LoadUserContext sees to. A stored value of blanks counts as no password.
    const QString stored = Stored.trimmed().toUpper();
    return !stored.isEmpty() && !Hash.isEmpty() && stored == Hash;
}

// Runs before the first query of a check, so a log-in that fails half-way does not leave the
// previous user's key or the previous client's communication data in these parameters.
void resetContext()
{
    setGloText(QStringLiteral("GloUserSID"), QStringLiteral("-1"));
    for (const char *name : { "GloMD_D0101_SKZ", "GloEMailTo", "GloD010200_CODE", "GloD010200_KZ" })
        setGloText(QString::fromLatin1(name), QString());
    for (const QString &name : CommunicationParams)
        setGloText(name, QString());
    setGloText(QStringLiteral("GloD010200_ID"), QStringLiteral("-1"));
}

// The check of one log-in on its own throw-away data source.
class UserCheck {
public:
    // The requests of a check load their rows into this one data source. A step must therefore
    // read the fields it needs before the next request replaces the row.
    explicit UserCheck(TovkCustomConnection *Connection)
        : m_connection(Connection)
        , m_ds(newThrowAwayDataSource(Connection, QStringLiteral("p0"), true))
    {
    }

    QString findClient(const QString &MandantCode) const
    {
        // Kind 1 is searched without a client, so the empty MandantSID raises no error here. An
        // unknown code gives an empty text, on which checkUser stops.
        return GetS50SID(m_connection, m_ds.get(), QStringLiteral("1"), MandantCode, QString());
    }

    void readVersion() const
    {
        QVariant version;
        GetSqlValue(
            m_ds.get(), QStringLiteral("select current_setting('server_version') as version"), QString(), version);
        const QString versionText = version.toString();
        setGloText(QStringLiteral("GloDBVersion"), versionText);
        // The main version is the part before the first point: "x.y" gives "x", and a text without
        // a point is taken whole.
        setGloText(QStringLiteral("GloDBVersionMain"), versionText.section(u'.', 0, 0));
        // Statements held in the parameter GloRunDB run at this point, before the client and the
        // user are looked up; a blank parameter skips them.
        const QString runDb = gloText(QStringLiteral("GloRunDB"));
        if (!IsEmptyText(runDb))
            exec_statements_simple(m_connection, runDb, false, false, false, false);
    }

    void readClient(const QString &MandantSID) const
    {
        const QString objectId = GetS50Value(m_connection, m_ds.get(), MandantSID, QStringLiteral("D0101_ID"));
        setGloText(QStringLiteral("GloMD_D0101_ID"), objectId);
        // A client without an object, or with one that is not found, does not stop the log-in: the
        // communication parameters stay empty as resetContext left them. loadDepartment later
        // reads GloMD_D0101_ID, which has been set by then.
        if (IsEmptyText(objectId)
            || !data_request_found_params(
                m_ds.get(), ClientObjectStatement, QStringLiteral("Client object"), boundValues({ objectId }), true))
            return;
        setGloText(QStringLiteral("GloMD_D0101_SKZ"), field(QStringLiteral("skz")));
        setGloText(QStringLiteral("GloEMailTo"), field(QStringLiteral("kom_email")));
        // Empty columns are copied too, unlike in loadDepartment, because these values are the
        // base that a department may override.
        for (qsizetype i = 0; i < CommunicationParams.size(); ++i)
            setGloText(CommunicationParams.at(i), field(CommunicationColumns.at(i)));
        const QString country = field(QStringLiteral("GLO_A24_SID"));
        if (IsEmptyID(country))
            return;
        // The lookup answers with both fields in one text, "iso;bez". value() gives an empty text
        // for a missing part, and then the country parameter keeps the value it had.
        const QStringList isoAndName = lookup_value(m_connection, QStringLiteral("GLO_A24"), QString(), country,
            QStringLiteral("sid"), QStringLiteral("iso;bez"))
                                           .split(u';');
        if (!IsEmptyText(isoAndName.value(0)))
            setGloText(QStringLiteral("GloStaat"), isoAndName.value(0));
        if (!IsEmptyText(isoAndName.value(1)))
            setGloText(QStringLiteral("GloStaat_Bez"), isoAndName.value(1));
    }

    // False when the super-admin is missing: then nobody may log in.
    bool readSystemUser() const
    {
        QString systemClient
            = GetS50SID(m_connection, m_ds.get(), QStringLiteral("1"), gloText(QStringLiteral("GloDBAMandant")), {});
        // GetS50SID refuses an empty client with its own error message. With "-1" the search for
        // the user still runs, and a missing system client ends in the super-admin message below.
        if (systemClient.isEmpty())
            systemClient = QStringLiteral("-1");
        setGloText(QStringLiteral("GloSystemMandantSID"), systemClient);
        const QString systemUser = GetS50SID(
            m_connection, m_ds.get(), QStringLiteral("3"), gloText(QStringLiteral("GloDBAUser")), systemClient);
        setGloText(QStringLiteral("GloSystemUserSID"), systemUser);
        if (!IsEmptyID(systemUser))
            return true;
        ShowError(QStringLiteral("Der Benutzer 'Super-Admin' wurde nicht gefunden. Das System kann nicht gestartet "
                                 "werden.Benachrichtigen Sie bitte Ihren System-Administrator."));
        return false;
    }

    bool findUser(const QString &LoginName, const QString &MandantSID) const
    {
        // On success the user row stays current in the data source, where userRowPasses and
        // loadUser read it. No other request on that data source may come between them.
        return data_request_found_params(m_ds.get(), UserStatement, QStringLiteral("User check"),
            boundValues({ strUpperSys(LoginName), MandantSID }), true);
    }

    // Refusals in an order that tells nothing to someone who knows only a name: the password first.
    bool userRowPasses(bool Found, const QString &LoginName, const QString &Hash) const
    {
        // Found is tested first because without a row there is no password field to read.
        if (!Found || !passwordMatches(field(QStringLiteral("passwort")), Hash)) {
            setGloText(QStringLiteral("GloError"), UserCheckRefused);
            ShowInfo(UserCheckRefused);
            return false;
        }
        // An expired user is told so only after the right password, since this text confirms that
        // the name exists. The refusal is kept in GloError as well as shown.
        if (!validToday(m_ds.get())) {
            const QString expired = QStringLiteral("Die Gültigkeit des Anmeldenamen ") + quoted(LoginName)
                + QStringLiteral(" ist abgelaufen.");
            setGloText(QStringLiteral("GloError"), expired);
            ShowInfo(expired);
            return false;
        }
        return true;
    }

    // The user row is the current record of the data source.
    void loadUser(const QString &MandantSID, QString &ProfileSID, QString &UserSID) const
    {
        // The values of the user row are taken before loadDepartment and loadRoles run, as both
        // load their own rows into the same data source. The calls of GetS50Value in between do
        // not touch it.
        UserSID = field(QStringLiteral("sid"));
        ProfileSID = field(QStringLiteral("s52_sid"));
        const QString group = field(QStringLiteral("s50_sid0"));
        const QString department = field(QStringLiteral("d0102_id"));
        setGloText(QStringLiteral("GloUserSID"), UserSID);
        setGloText(QStringLiteral("GloGroupSID"), group);
        setGloText(QStringLiteral("GloD0102_ID"), department);
        setGloText(QStringLiteral("GloUser"), field(QStringLiteral("code")));
        setGloText(QStringLiteral("GloUserName"), field(QStringLiteral("bez")));
        // Code "abc" with the bez "Sales" gives the caption "abc (Sales)".
        setGloText(QStringLiteral("GloUserCaption"),
            field(QStringLiteral("code")) + QStringLiteral(" (") + field(QStringLiteral("bez")) + u')');
        setGloText(QStringLiteral("GloUserParams"), field(QStringLiteral("params")));

        const QString clientCode = GetS50Value(m_connection, m_ds.get(), MandantSID, QStringLiteral("CODE"));
        setGloText(QStringLiteral("GloMandantParams"),
            GetS50Value(m_connection, m_ds.get(), MandantSID, QStringLiteral("PARAMS")));
        setGloText(QStringLiteral("GloMandantSID"), MandantSID);
        // The rights follow from the code of the user's group: SYSTEM makes a system user, and a
        // super-admin must in addition belong to the client named in GloDBAMandant. A user without
        // a group gets an empty code here and so neither right.
        const bool isSystem = SameTextTrim(
            GetS50Value(m_connection, m_ds.get(), group, QStringLiteral("CODE")), QStringLiteral("SYSTEM"));
        const bool isSuperAdmin = isSystem && SameTextTrim(clientCode, gloText(QStringLiteral("GloDBAMandant")));
        setGloBool(QStringLiteral("GloIsSystem"), isSystem);
        setGloBool(QStringLiteral("GloIsAdmin"), isSystem);
        setGloBool(QStringLiteral("GloIsSuperAdmin"), isSuperAdmin);
        setGloBool(QStringLiteral("GloIsSuperAdmin0"), isSuperAdmin);
        // The department comes after readClient has stored the client's communication data, so
        // that its own entries can replace them.
        if (!IsEmptyText(department))
            loadDepartment(department);
        loadRoles(UserSID);
    }

    void finish(const QString &UserSID) const
    {
        // Reached only by an accepted user. From here on the connection carries this user's key as
        // its update user, which UserContextKeeper can undo.
        dbInitGlobalVars(m_connection);
        // The history is on when there is no GlobalContext to ask.
        const bool history = GlobalContext
            ? GlobalContext->GetConfigBool(QStringLiteral("App"), QStringLiteral("History"), true)
            : true;
        dbSetHistTrigger(m_connection, history);
        m_connection->setUpdUser(UserSID);
        // A user whose bez is blank goes by the code instead, so a user "abc" without a name is
        // shown as "abc".
        if (IsEmptyText(gloText(QStringLiteral("GloUserName"))))
            setGloText(QStringLiteral("GloUserName"), gloText(QStringLiteral("GloUser")));
    }

private:
    QString field(const QString &Name) const { return text(m_ds.get(), Name); }

    void loadDepartment(const QString &Department) const
    {
        // Relies on readClient having stored the client's object. Without one the entry is
        // skipped, but the department's name is still looked up below.
        const QString object = gloText(QStringLiteral("GloMD_D0101_ID"));
        if (!IsEmptyText(object)
            && data_request_found_params(m_ds.get(), DepartmentStatement, QStringLiteral("Department entry"),
                boundValues({ object, Department }), true)) {
            setGloText(QStringLiteral("GloD010200_ID"), field(QStringLiteral("id")));
            setGloText(QStringLiteral("GloD010200_CODE"), field(QStringLiteral("code")));
            setGloText(QStringLiteral("GloD010200_KZ"), field(QStringLiteral("kuerzel")));
            for (qsizetype i = 0; i < CommunicationParams.size(); ++i) {
                const QString value = field(CommunicationColumns.at(i));
                // An empty column keeps the client's value: a department with only a telephone
                // number replaces GloKom_Telefon and leaves GloKom_EMail as readClient set it.
                if (!value.isEmpty())
                    setGloText(CommunicationParams.at(i), value);
            }
            if (!IsEmptyText(field(QStringLiteral("kom_email"))))
                setGloText(QStringLiteral("GloEMailTo"), field(QStringLiteral("kom_email")));
        }
        // This request replaces the department entry in the data source, so it has to follow the
        // reads above. A department that is not found gives an empty name.
        const QString name
            = data_request_found_params(m_ds.get(), QStringLiteral("select bez from vis_d0102 where id = :id"),
                  QStringLiteral("Department name"), boundValues({ Department }), true)
            ? field(QStringLiteral("bez"))
            : QString();
        setGloText(QStringLiteral("sGloUserName"), name);
    }

    void loadRoles(const QString &UserSID) const
    {
        QStringList roles;
        if (data_request_found_params(
                m_ds.get(), RolesStatement, QStringLiteral("User roles"), boundValues({ UserSID }), true)) {
            TDataSet *rows = m_ds->DataSet();
            for (rows->First(); !rows->Eof(); rows->Next())
                roles << rows->FieldByName(QStringLiteral("s52_sid"))->AsString();
        }
        // Two roles with the keys 12 and 15 give "12,15". Without roles the parameter is "0", so
        // it is not left empty.
        setGloText(QStringLiteral("GloUserRoles"), roles.isEmpty() ? QStringLiteral("0") : roles.join(u','));
    }

    // Not owned; the connection stays the caller's and must live as long as the check.
    TovkCustomConnection *m_connection;
    // Owned by the check and released with it at the end of checkUser, after the last field has
    // been read.
    std::unique_ptr<TovkDatasource> m_ds;
};

// Runs the steps in order and stops at the first one that fails. MandantSID is filled as soon as
// the client is found, so after a failure it may still hold a key; LoadUserContext clears it then.
bool checkUser(TovkCustomConnection *Connection, const QString &LoginName, const QString &Hash, QString &ProfileSID,
    QString &MandantSID, QString &UserSID, const QString &MandantCode)
{
    // Without a connection, or when the check of the system time fails, the check ends before it
    // has changed a parameter.
    if (!Connection || !CheckSystemTime(Connection, true))
        return false;
    resetContext();
    const UserCheck check(Connection);
    check.readVersion();
    MandantSID = check.findClient(MandantCode);
    if (MandantSID.isEmpty()) {
        ShowInfo(QStringLiteral("Der Mandant '") + MandantCode + QStringLiteral("' wurde nicht gefunden."));
        return false;
    }
    check.readClient(MandantSID);
    // The system user is checked before the name and password, so a missing super-admin stops the
    // log-in of valid users too.
    if (!check.readSystemUser())
        return false;
    if (!check.userRowPasses(check.findUser(LoginName, MandantSID), LoginName, Hash))
        return false;
    // Fills UserSID, which finish needs for the connection, so the two calls cannot change places.
    check.loadUser(MandantSID, ProfileSID, UserSID);
    check.finish(UserSID);
    return true;
}

// The result of the last LoadUserContext in this process; a UserContextKeeper puts back the value
// it found.
bool loaded = false;

} // namespace

bool userContextLoaded()
{
    return loaded;
}

bool LoadUserContext(TovkCustomConnection *Connection, const QString &LoginName, const QString &Password,
    const QString &PasswordHash, QString &ProfileSID, QString &MandantSID, QString &UserSID, const QString &MandantCode)
{
    ProfileSID.clear();
    MandantSID.clear();
    // A given hash takes precedence, and Password is then ignored. The leading :: is needed
    // because the parameter PasswordHash hides the function of that name.
    const QString hash = IsEmptyText(PasswordHash) ? ::PasswordHash(Password) : PasswordHash.trimmed();
    loaded = checkUser(Connection, LoginName, hash.toUpper(), ProfileSID, MandantSID, UserSID, MandantCode);
    if (loaded)
        return true;
    // The caller gets no keys after a refusal: these two are cleared here, while ProfileSID was
    // emptied at the start and is written only once the user has passed.
    UserSID.clear();
    MandantSID.clear();
    return false;
}

const QStringList &userContextParams()
{
    // Each parameter that the check sets must be named here, or UserContextKeeper will not put it
    // back. The list is built on the first call and stays the same, so an index means the same
    // parameter when saving and restoring.
    static const QStringList names = QStringList { QStringLiteral("GloUserSID"), QStringLiteral("GloMD_D0101_SKZ"),
        QStringLiteral("GloEMailTo"), QStringLiteral("GloD010200_CODE"), QStringLiteral("GloD010200_KZ"),
        QStringLiteral("GloD010200_ID"), QStringLiteral("GloDBVersion"), QStringLiteral("GloDBVersionMain"),
        QStringLiteral("GloMD_D0101_ID"), QStringLiteral("GloStaat"), QStringLiteral("GloStaat_Bez"),
        QStringLiteral("GloSystemMandantSID"), QStringLiteral("GloSystemUserSID"), QStringLiteral("GloGroupSID"),
        QStringLiteral("GloD0102_ID"), QStringLiteral("GloUser"), QStringLiteral("GloUserName"),
        QStringLiteral("GloUserCaption"), QStringLiteral("GloUserParams"), QStringLiteral("GloMandantParams"),
        QStringLiteral("GloMandantSID"), QStringLiteral("GloIsSystem"), QStringLiteral("GloIsAdmin"),
        QStringLiteral("GloIsSuperAdmin"), QStringLiteral("GloIsSuperAdmin0"), QStringLiteral("sGloUserName"),
        QStringLiteral("GloUserRoles"), QStringLiteral("GloError") }
        + CommunicationParams;
    return names;
}

UserContextKeeper::UserContextKeeper(TovkCustomConnection *Connection)
    : m_loaded(loaded)
    , m_connection(Connection)
    , m_updUser(Connection ? Connection->getUpdUser() : QString())
{
    // The values are stored in the order of userContextParams; the destructor finds them again by
    // index. Switches set with setGloBool are saved through their text as well.
    for (const QString &name : userContextParams())
        m_values << gloText(name);
}

UserContextKeeper::~UserContextKeeper()
{
    // Runs whether or not a log-in succeeded in the meantime, and also when the scope is left by
    // an exception. The parameters, the flag and the update user then match the moment the keeper
    // was made.
    const QStringList &names = userContextParams();
    for (qsizetype i = 0; i < names.size(); ++i)
        setGloText(names.at(i), m_values.at(i));
    loaded = m_loaded;
    // The check made the checked user the connection's update user.
    if (m_connection)
        m_connection->setUpdUser(m_updUser);
}
