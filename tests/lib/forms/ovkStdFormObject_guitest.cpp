// The standard form's object on the real cluster: its row through the lookup cache, the user modes, the write
// rights of function-right letters and the object log-in answered by a scripted log-in dialog.
#include "lib/cache/ovkCacheControl.h"
#include "lib/forms/LoginMandantDialog.h"
#include "lib/forms/ObjectLogin.h"
#include "lib/forms/ovkStdForm.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/ovkRights.h"
#include "lib/foundation/qzvCipher.h"
#include "tests/lib/forms/StdFormDatabase.h"
#include "tests/support/QtPrinters.h"

#include <QApplication>
#include <QQueue>

namespace {

// The log-in dialog with client choice, answered from a queue; an empty queue cancels.
class ScriptedLogin {
public:
    struct Answer {
        QString user;
        QString password;
        QString client;
    };

    // Installs the scripted dialog and keeps the one that was there before. The function holds a
    // pointer to this object, so it must not stay installed beyond the object's life; the
    // destructor puts the earlier one back.
    ScriptedLogin()
        : m_before(installShowLoginMandant(
            [this](TovkCustomConnection *, QString &User, QString &Password, QString &Mandant, const QString &Caption) {
                // Caption and client are recorded before the queue is looked at, so a cancelled
                // dialog leaves its traces too.
                captions << Caption;
                // The client parameter works both ways: on entry it holds the proposal, on return
                // the client chosen.
                presetClients << Mandant;
                if (answers.isEmpty())
                    return false;
                const Answer answer = answers.dequeue();
                User = answer.user;
                Password = answer.password;
                Mandant = answer.client;
                return true;
            }))
    {
    }
    ~ScriptedLogin() { installShowLoginMandant(m_before); }

    QQueue<Answer> answers;
    QStringList captions;
    QStringList presetClients;

private:
    TShowLoginMandant m_before;
};

class TfrmObjekt : public TfrmovkStdForm {
public:
    using TfrmovkStdForm::checkObjektLogin;
    using TfrmovkStdForm::TfrmovkStdForm;
};

class StdFormObject : public StdFormDatabase {
protected:
    static void SetUpTestSuite()
    {
        // Two objects, one with all the columns the tests read and AKTE without options and main
        // table, the menu entry for BETRIEB, two clients, and one establishment whose rights
        // letters are ABCX.
        createDatabase("INSERT INTO vis_s5200 (sid, code, bez, options, maintable) VALUES (20, 'BETRIEB', 'Betriebe', "
                       "'alt', 'vis_d0101'), (21, 'AKTE', 'Akten', NULL, NULL);"
                       "INSERT INTO vis_s5201 (id, s5200_sid, s52_sid, sid) VALUES ('m20', 20, 7, 400);"
                       "INSERT INTO vis_s50 (sid, code, skz) VALUES (1, 'SYSTEM', 1), (2, 'AMT', 1);"
                       "INSERT INTO vis_d0101 (id, fb) VALUES ('B1', 'ABCX');");
        // Each user covers one log-in case: P01 is valid, P10 has its hash in lower case, P13 lies
        // beyond a count of 12, P02 has no password, P03 is a selection row and O'K01 has a quote
        // in its code. All of them belong to client 1, SYSTEM.
        const QString hash = PasswordHash(QStringLiteral("geheim"));
        db->exec(QStringLiteral("INSERT INTO vis_s50 (sid, code, skz, s50_sid00, passwort, auswahl) VALUES "
                                "(11, 'P01', 3, 1, '%1', 0), (12, 'P10', 3, 1, '%2', 0), (13, 'P13', 3, 1, '%1', 0), "
                                "(14, 'P02', 3, 1, NULL, 0), (15, 'P03', 3, 1, '%1', 1), (16, 'O''K01', 3, 1, '%1', 0)")
                     .arg(hash.toUpper(), hash.toLower()));
    }
    void SetUp() override
    {
        StdFormDatabase::SetUp();
        form.setObjectName(QStringLiteral("frmBetrieb"));
    }

    // Opens the given form on the object BETRIEB with the parameter lines, name=value separated by
    // line breaks, and passes on the result: 0 when the form may open, 1 when the object log-in
    // ends without success.
    int init(TfrmovkStdForm &Form, const QString &Params)
    {
        TovkCallParams params;
        InitCallParams(params);
        params.Conn = conn.get();
        params.sObjectCode = QStringLiteral("BETRIEB");
        params.sParams = Params;
        return Form.FormInitParams(params);
    }

    ScriptedLogin login;
    TfrmObjekt form;
};

TEST_F(StdFormObject, theObjectsColumnsAreFoundByKeyAndByCode)
{
    ASSERT_EQ(init(form, QString()), 0);
    // An empty key stands for the object the form was opened with, here sid 20; a given key reads
    // that other object.
    EXPECT_EQ(form.getObjektVal(QString(), QStringLiteral("maintable")), QStringLiteral("vis_d0101"));
    EXPECT_EQ(form.getObjektVal(QStringLiteral("21"), QStringLiteral("bez")), QStringLiteral("Akten"));
    EXPECT_EQ(form.getObjektCode(QString()), QStringLiteral("BETRIEB"));
    EXPECT_EQ(form.getObjektCode(QStringLiteral("21")), QStringLiteral("AKTE"));
    EXPECT_EQ(form.getObjektBez(QString()), QStringLiteral("Betriebe"));
    EXPECT_EQ(form.getCodeObjektBez(QString()), QStringLiteral("Betriebe"));
    EXPECT_EQ(form.getCodeObjektBez(QStringLiteral("AKTE")), QStringLiteral("Akten"));
    EXPECT_EQ(form.getObjektValByCode(QStringLiteral("AKTE"), QStringLiteral("sid")), QStringLiteral("21"));
    // Empty keys.
    EXPECT_EQ(form.getObjektCode(QStringLiteral("-1")), QStringLiteral("-1"));
    EXPECT_EQ(form.getObjektBez(QStringLiteral("-1")), QString());
    EXPECT_EQ(form.getObjektValByCode(QString(), QStringLiteral("bez")), QString());
    EXPECT_EQ(form.getCodeObjektBez(QStringLiteral("UNBEKANNT")), QString());
}

TEST_F(StdFormObject, theObjectsRowIsReadOnceIntoTheLookupCache)
{
    TovkCacheControl cache;
    cache.setConnection(conn.get());
    // Must be in place before the form is initialised, since the object's row is expected to land
    // in the cache from there.
    SetGlobalCacheControl(&cache);
    ASSERT_EQ(init(form, QString()), 0);
    // Changes the table behind the cache's back. As long as the old text comes back, the row was
    // not read again.
    db->exec(QStringLiteral("UPDATE vis_s5200 SET options = 'neu' WHERE sid = 20"));
    EXPECT_EQ(form.getObjektVal(QString(), QStringLiteral("options")), QStringLiteral("alt"));
    // Without the cache the new text is read from the table. The reset is also needed because the
    // cache is a local object that the global pointer must not outlive.
    SetGlobalCacheControl(nullptr);
    EXPECT_EQ(form.getObjektVal(QString(), QStringLiteral("options")), QStringLiteral("neu"));
    // The database is set up once for the whole suite, so the row has to be put back for the other
    // tests.
    db->exec(QStringLiteral("UPDATE vis_s5200 SET options = 'alt' WHERE sid = 20"));
}

TEST_F(StdFormObject, theMakerImpliesTheSuperAdminWhoImpliesTheAdmin)
{
    // Each case gives the parameter lines, the three global rights as "0" or "1", and the modes
    // expected from them. A parameter overrides its own right, but a higher mode that remains on
    // brings the lower ones back: ADMIN=0 with the super right still gives admin mode, and turning
    // off both leaves neither.
    const struct {
        const char *params;
        const char *admin; // global rights
        const char *super;
        const char *maker;
        bool isAdmin; // modes
        bool isSuper;
        bool isMaker;
    } cases[] = {
        { "", "0", "0", "0", false, false, false },
        { "", "1", "0", "0", true, false, false },
        { "", "0", "1", "0", true, true, false },
        { "", "0", "0", "1", true, true, true },
        { "ADMIN=1", "0", "0", "0", true, false, false },
        { "ADMIN=0", "1", "0", "0", false, false, false },
        // The super and maker modes switch the admin mode on again.
        { "ADMIN=0", "0", "1", "0", true, true, false },
        { "ADMIN=0", "0", "0", "1", true, true, true },
        { "SUPERADMIN=1", "0", "0", "0", true, true, false },
        { "SUPERADMIN=0", "1", "1", "0", true, false, false },
        { "SUPERADMIN=0", "0", "0", "1", true, true, true },
        { "ADMIN=0\r\nSUPERADMIN=0", "1", "1", "0", false, false, false },
    };
    for (const auto &c : cases) {
        setGlo("GloIsAdmin", QString::fromLatin1(c.admin));
        setGlo("GloIsSuperAdmin", QString::fromLatin1(c.super));
        setGlo("GloIsTAVEKAdmin", QString::fromLatin1(c.maker));
        // A new form for each case, so that no mode is carried over from the one before.
        TfrmObjekt probe;
        ASSERT_EQ(init(probe, QString::fromLatin1(c.params)), 0);
        // Names the case in a failure message, for example "ADMIN=0 010" for that parameter with
        // only the super right set.
        const std::string at = std::string(c.params) + " " + c.admin + c.super + c.maker;
        EXPECT_EQ(probe.bAdminMode, c.isAdmin) << at;
        EXPECT_EQ(probe.bSuperMode, c.isSuper) << at;
        EXPECT_EQ(probe.bTavekMode, c.isMaker) << at;
    }
}

TEST_F(StdFormObject, aFormOpenedWithItsParentsAccessTakesTheActiveFormsModes)
{
    setGlo("GloIsAdmin", QStringLiteral("0"));
    TfrmObjekt parentForm;
    parentForm.bAdminMode = parentForm.bSuperMode = true;
    parentForm.show();
    QApplication::setActiveWindow(&parentForm);
    // The child looks at the active window, so the test is pointless unless activation has really
    // worked.
    ASSERT_EQ(QApplication::activeWindow(), &parentForm);
    TfrmObjekt child;
    ASSERT_EQ(init(child, QStringLiteral("UseParentZugriff=1")), 0);
    EXPECT_TRUE(child.bAdminMode);
    EXPECT_TRUE(child.bSuperMode);
    // The parent's maker mode was not switched on, so the child must not gain it from the other
    // two.
    EXPECT_FALSE(child.bTavekMode);
    TfrmObjekt own;
    // The parent form is still the active window here; without UseParentZugriff its modes are not
    // taken over.
    ASSERT_EQ(init(own, QString()), 0);
    EXPECT_FALSE(own.bAdminMode);
}

TEST_F(StdFormObject, writeRightsAreTheLettersOfMenuAndUserThatTheTextHolds)
{
    // Bits 0 to 3 are the first four letters of the rights.
    const QString a = FBToCode(0x1, false);
    const QString b = FBToCode(0x2, false);
    const QString ab = FBToCode(0x3, false);
    const QString abcd = FBToCode(0xF, false);
    // The user may write bits 0 to 3, the menu level bits 0 and 1 only. That is why the letter for
    // 0x4 fails below although the user and the menu entry both have it.
    host->setFB(FBLevelToCode(flUser), FBAccessToCode(faWrite), 0xF);
    host->setFB(FBLevelToCode(flMenu), FBAccessToCode(faWrite), 0x3);
    TovkCallParams params;
    InitCallParams(params);
    params.Conn = conn.get();
    params.sObjectCode = QStringLiteral("BETRIEB");
    params.sMenuFB = abcd;
    ASSERT_EQ(form.FormInitParams(params), 0);
    EXPECT_TRUE(form.isFBStringWrite(a));
    EXPECT_TRUE(form.isFBStringWrite(abcd));
    EXPECT_FALSE(form.isFBStringWrite(FBToCode(0x4, false))) << "not a menu write right";
    EXPECT_FALSE(form.isFBStringWrite(QString()));
    // Narrows the menu entry to the second letter. The text with both letters still passes because
    // one shared letter is enough, while the first letter alone no longer does.
    form.ovkStdFormParamsObj()->sMenuFB = b;
    EXPECT_TRUE(form.isFBStringWrite(ab));
    EXPECT_FALSE(form.isFBStringWrite(a)) << "not a right of the menu entry";
    host->setFB(FBLevelToCode(flUser), FBAccessToCode(faWrite), 0);
    EXPECT_FALSE(form.isFBStringWrite(ab)) << "no write right of the user";
}

TEST_F(StdFormObject, theEstablishmentsLettersComeOnlyFromAColumnNamedByAnIdentifier)
{
    // -1 sets all bits, so the menu level does not filter out any letter in this test.
    host->setFB(FBLevelToCode(flMenu), FBAccessToCode(faWrite), -1);
    ASSERT_EQ(init(form, QString()), 0);
    // The establishment has ABCX, so the letters in common are ABX and the C drops out.
    form.ovkStdFormParamsObj()->sMenuFB = QStringLiteral("ABX");
    const struct {
        const char *field;
        const char *id;
        const char *letters;
    } cases[] = {
        { "fb", "B1", "ABX" },
        { "FB", "B1", "ABX" },
        { "fb", "B9", "" },
        { "fb;id", "B1", "" },
        { "fb from vis_d0101 --", "B1", "" },
        { "", "B1", "" },
    };
    // The column name works in either case. An unknown establishment, an empty name or a text that
    // is more than one plain identifier gives no letters.
    for (const auto &c : cases) {
        setGlo("FB_FIELD", QString::fromLatin1(c.field));
        EXPECT_EQ(form.getFBStringWrite(QString::fromLatin1(c.id)), QString::fromLatin1(c.letters)) << c.field;
    }
    setGlo("FB_FIELD", QStringLiteral("fb"));
    // An empty establishment key falls back on this trace parameter.
    GlobalContext->SetTraceParam(QStringLiteral("D0101_ID"), QStringLiteral("B1"));
    EXPECT_EQ(form.getFBStringWrite(QString()), QStringLiteral("ABX")) << "the trace parameter's establishment";
}

// The code must be the prefix, in upper or lower case, followed by exactly two digits from 01 up
// to the count. With 12, P12 passes and P13 does not; P1 is too short, P010 too long, and P00 lies
// below the range. A count of -1 accepts nobody.
TEST_F(StdFormObject, onlyTheNumberedUsersOfThePrefixMayLogIn)
{
    const struct {
        const char *code;
        int count;
        bool accepted;
    } cases[] = {
        { "P01", 12, true },
        { "p09", 12, true },
        { "P10", 12, true },
        { "P12", 12, true },
        { "P13", 12, false },
        { "P1", 12, false },
        { "P00", 12, false },
        { "P010", 12, false },
        { "Q01", 12, false },
        { "P01", -1, false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(isObjectLoginUser(QString::fromLatin1(c.code), QStringLiteral("p"), c.count), c.accepted)
            << c.code << " " << c.count;
}

TEST_F(StdFormObject, theObjectLogInRepeatsUntilAValidLogInOrCancel)
{
    using A = ScriptedLogin::Answer;
    const QString system = QStringLiteral("SYSTEM");
    const QString geheim = QStringLiteral("geheim");
    const QString numbered = QStringLiteral("Login_Pre=p\r\nLogin_Num=12");
    // A refused answer shows the message and asks again. Once the answers run out the dialog
    // cancels, so a single wrong log-in gives one refusal and result 1, while a wrong one followed
    // by a valid one gives one refusal and result 0. Without log-in parameters the form opens
    // without asking.
    const struct {
        QString params;
        QList<A> answers;
        int result;
        int refusals;
    } cases[] = {
        { QString(), {}, 0, 0 },
        { numbered, {}, 1, 0 },
        { numbered, { { QStringLiteral("P01"), geheim, system } }, 0, 0 },
        // The stored hash in lower case.
        { numbered, { { QStringLiteral("p10"), geheim, system } }, 0, 0 },
        { numbered,
            { { QStringLiteral("P01"), QStringLiteral("falsch"), system }, { QStringLiteral("P01"), geheim, system } },
            0, 1 },
        { numbered, { { QStringLiteral("P13"), geheim, system } }, 1, 1 },
        { numbered, { { QStringLiteral("P01"), geheim, QStringLiteral("AMT") } }, 1, 1 },
        { numbered, { { QStringLiteral("P01"), geheim, QStringLiteral("KEINER") } }, 1, 1 },
        // No stored password, a selection row.
        { numbered, { { QStringLiteral("P02"), QString(), system } }, 1, 1 },
        { numbered, { { QStringLiteral("P03"), geheim, system } }, 1, 1 },
        // Without a count no user is accepted.
        { QStringLiteral("Login_Pre=P"), { { QStringLiteral("P01"), geheim, system } }, 1, 1 },
        // A quote in the user code stays data.
        { QStringLiteral("Login_Pre=O'K\r\nLogin_Num=1"), { { QStringLiteral("o'k01"), geheim, system } }, 0, 0 },
        { numbered, { { QStringLiteral("P01') or ('1' = '1"), geheim, system } }, 1, 1 },
    };
    for (const auto &c : cases) {
        io.clear();
        // Removes answers an earlier case may not have used up.
        login.answers.clear();
        for (const A &answer : c.answers)
            login.answers.enqueue(answer);
        TfrmObjekt probe;
        EXPECT_EQ(init(probe, c.params), c.result) << QString(c.params + u' ' + c.answers.value(0).user).toStdString();
        // Builds a list with the refusal text repeated as often as expected; zero gives an empty
        // list.
        EXPECT_EQ(io.texts(QStringLiteral("Info")), QStringList(c.refusals, ObjectLoginRefused))
            << QString(c.params + u' ' + c.answers.value(0).user).toStdString();
    }
}

TEST_F(StdFormObject, theLogInDialogNamesThePrefixAndProposesTheSystemClient)
{
    login.captions.clear();
    // No answers are queued, so both log-ins are cancelled and return 1; the dialog's caption and
    // proposal are recorded all the same.
    ASSERT_EQ(init(form, QStringLiteral("Login_Pre=p\r\nLogin_Num=2")), 1);
    ASSERT_EQ(init(form, QStringLiteral("Login_Pre=p\r\nLogin_Bez=Prüfer")), 1);
    // Without Login_Bez the caption is made from the prefix in upper case, and with it that text
    // is used as it stands.
    EXPECT_EQ(login.captions, (QStringList { QStringLiteral("Login P"), QStringLiteral("Prüfer") }));
    EXPECT_EQ(login.presetClients, (QStringList { QStringLiteral("SYSTEM"), QStringLiteral("SYSTEM") }));
}

} // namespace
