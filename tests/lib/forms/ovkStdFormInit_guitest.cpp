// Opening a standard form from a parameter block on the real cluster: what the form takes from its object's row
// and from the menu entry of the user's role, and the access check through the host.
#include "lib/forms/ovkStdForm.h"

#include "lib/foundation/qzvStrings.h"
#include "tests/lib/forms/StdFormDatabase.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RecordingCallBack.h"

namespace {

// Makes the flag that turns on the access check reachable for the last test.
class TfrmKunde : public TfrmovkStdForm {
public:
    using TfrmovkStdForm::bCheckObjektAccess;
    using TfrmovkStdForm::TfrmovkStdForm;
};

class StdFormInit : public StdFormDatabase {
protected:
    static void SetUpTestSuite()
    {
        // One object with sid 10 and one menu entry, sid 300, that points to it through s5200_sid.
        // The tests expect these values back, so the sids differ from each other on purpose of
        // telling them apart.
        createDatabase("INSERT INTO vis_s5200 (sid, code, bez, links, s17_sid) VALUES (10, 'KUNDE', 'Kunden', "
                       "'kunden.pdf', 55);"
                       "INSERT INTO vis_s5201 (id, s5200_sid, s52_sid, sid, filter_basic, filter_edit) "
                       "VALUES ('m1', 10, 7, 300, 'k.aktiv = 1', 'k.mandant = 5');");
    }
    void SetUp() override
    {
        StdFormDatabase::SetUp();
        // The object name must be set before FormInitParams, which takes Formname and the first
        // part of Formname_Label from it.
        form.setObjectName(QStringLiteral("frmKunde"));
        InitCallParams(params);
        params.Conn = conn.get();
        params.sObjectCode = QStringLiteral("KUNDE");
        params.pCallBackProc = RecordingCallBack::callBack();
    }

    RecordingCallBack hostCalls;
    TfrmKunde form;
    TovkCallParams params;
};

} // namespace

TEST_F(StdFormInit, theObjectAndItsMenuEntryFillWhatTheBlockLeavesBlank)
{
    // The block names just the code KUNDE. That leads to the object's row with sid 10, and this in
    // turn to the menu entry 300 with its two filters.
    ASSERT_EQ(form.FormInitParams(params), 0);
    const TovkStdFormParamsObj &p = *form.ovkStdFormParamsObj();
    EXPECT_EQ(p.sObjektSID, QStringLiteral("10"));
    EXPECT_EQ(p.sObjektCode, QStringLiteral("KUNDE"));
    EXPECT_EQ(p.sS17SID, QStringLiteral("55"));
    EXPECT_EQ(p.Title, QStringLiteral("Kunden"));
    EXPECT_EQ(p.sMenuSID, QStringLiteral("300"));
    EXPECT_EQ(p.Formname, QStringLiteral("frmKunde"));
    // Without a label in the block the object's sid is appended, which gives frmKunde_10.
    EXPECT_EQ(p.Formname_Label, QStringLiteral("frmKunde_10"));
    EXPECT_EQ(form.ovkStdFormDBGridParamsObj()->ExternalLinks, QStringLiteral("kunden.pdf"));
    EXPECT_EQ(form.sSystemFilterBasic, QStringLiteral("k.aktiv = 1"));
    EXPECT_TRUE(strLinesToText(p.SqlFilterEdit).contains(QStringLiteral("k.mandant = 5")));
    EXPECT_EQ(glo("Obj_Code"), QStringLiteral("KUNDE"));
    EXPECT_EQ(form.CallBackProc(), RecordingCallBack::callBack());
    // bCheckObjektAccess was not set, so the host must not have been asked anything.
    EXPECT_TRUE(hostCalls.calls().isEmpty());
}

TEST_F(StdFormInit, theBlocksOwnTextsWin)
{
    params.sCaption = QStringLiteral("Meine Kunden");
    params.sExternalLinks = QStringLiteral("eigene.pdf");
    params.sLabel = QStringLiteral("L");
    params.sMenuSID = QStringLiteral("301");
    ASSERT_EQ(form.FormInitParams(params), 0);
    const TovkStdFormParamsObj &p = *form.ovkStdFormParamsObj();
    EXPECT_EQ(p.Title, QStringLiteral("Meine Kunden"));
    EXPECT_EQ(p.sMenuSID, QStringLiteral("301"));
    // A label in the block takes the place of the sid, so frmKunde_10 becomes frmKunde_L.
    EXPECT_EQ(p.Formname_Label, QStringLiteral("frmKunde_L"));
    EXPECT_EQ(form.ovkStdFormDBGridParamsObj()->ExternalLinks, QStringLiteral("eigene.pdf"));
}

TEST_F(StdFormInit, aFormThatChecksItsObjectIsRefusedWhenTheHostSaysNo)
{
    form.bCheckObjektAccess = true;
    // The parameters arrive by reference, so the 1 written at index 2 is the host's answer to the
    // form; here it means refusal.
    hostCalls.answer([](int ProcId, TovkParams &Params) {
        if (ProcId == cbpCallFormCode)
            Params[2] = 1;
    });
    // The refusal comes back as result 1, after exactly one question to the host, which carries
    // the object's code at index 0.
    EXPECT_EQ(form.FormInitParams(params), 1);
    ASSERT_EQ(hostCalls.callsOf(cbpCallFormCode).size(), 1);
    EXPECT_EQ(hostCalls.callsOf(cbpCallFormCode).at(0).params.value(0).toString(), QStringLiteral("KUNDE"));
    EXPECT_EQ(io.texts(QStringLiteral("Info")),
        QStringList {
            QStringLiteral("Sie haben keine Berechtigung das Modul \"Kunden\" zu öffnen. Das Modul ist nicht in "
                           "Ihrem Navigationsbaum vorhanden.") });
}
