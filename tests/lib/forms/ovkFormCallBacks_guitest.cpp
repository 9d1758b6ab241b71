// The host callback protocol of a standard form: the arrays of each process, the answers read back by position,
// the opening of objects with its keys, realm, checks and messages, on the real cluster with a recording host.
#include "lib/forms/ovkFormCallBacks.h"

#include "lib/foundation/KeyValueText.h"
#include "lib/foundation/ovkContext.h"
#include "lib/macros/MacroHooks.h"
#include "tests/lib/forms/CallerForm.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RecordingCallBack.h"

#include <QDateTime>

#include <functional>
#include <stdexcept>

namespace {

// An element as "type:value", so that a flag "1" and the integer 1 differ.
QString shown(const QVariant &Value)
{
    // A variant without a value shows as "null", whereas one that holds an empty string shows as
    // "QString:", so the two stay distinct in the expected lists.
    if (Value.isNull())
        return QStringLiteral("null");
    // A block is reduced to a word, because its address changes from run to run and could not be
    // compared.
    if (callParamsOfElement(Value))
        return QStringLiteral("block");
    // A fixed format down to the minute keeps the expected text independent of how QVariant would
    // write a date.
    const QString value = Value.metaType().id() == QMetaType::QDateTime
        ? Value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"))
        : Value.toString();
    return QString::fromLatin1(Value.typeName()) + u':' + value;
}

// Keeps the order of the array, so the expected lists check the position of each element as well
// as its type and value.
QStringList shown(const TovkParams &Params)
{
    QStringList texts;
    for (const QVariant &value : Params)
        texts << shown(value);
    return texts;
}

// The form under test calls the host through its callback, and the recording host keeps each call
// and may change the array before the form reads it back. Tests first set an answer, then call the
// form, then look at the recorded calls, the blocks kept by answerOpenings or the messages in io.
// Roles, rights and system parameters live in the global context, so tests set the ones they
// depend on.
class FormCallBacks : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        // Object 7 has two menu entries, 70 for role 3 and 71 for role 4. Object 8 has no name and
        // an apostrophe in its code, and no menu entry. Objects 9 and 10 differ in skz, which
        // decides how a new record is opened.
        createDatabase(R"(
            INSERT INTO vis_s5200 (sid, code, bez, deleted, dllname, options)
                 VALUES (7, 'S.7', 'Betriebe', 0, NULL, NULL), (8, 'O''Neil', NULL, 0, NULL, NULL),
                        (9, 'B.1', 'Betrieb neu', 0, 'OVKbea.DLL', 'skz=2'),
                        (10, 'B.98', 'Betrieb per Formular', 0, 'ovkBEA.dll', 'skz=98');
            INSERT INTO vis_s5201 (id, sid, s5200_sid, s52_sid, deleted) VALUES ('a', 70, 7, 3, 0),
                                                                                ('b', 71, 7, 4, 0);
        )");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        SetDefaultConnection(conn.get());
        // The hooks found here are kept, so that TearDown can put them back and later tests do not
        // run with the macro hooks.
        before = installMacroHooks();
        // With role 3 the menu entry of object 7 is 70, which the block checks rely on.
        setGlo("GloUserActiveRole", QStringLiteral("3"));
        setGlo("GloUserRole", QStringLiteral("3"));
        form.setCallBack(RecordingCallBack::callBack());
    }
    void TearDown() override
    {
        // Hooks and default connection are reset before the base class tears down, so that no
        // global state still refers to this test's connection.
        installDataRequestHooks(before);
        SetDefaultConnection(nullptr);
        RequestFixture::TearDown();
    }

    // The unusual default -9 tells a mode that was not set at all from the 0 that a finished check
    // leaves behind.
    int checkMode() const { return GlobalContext->GetTraceParamInt(QStringLiteral("ZenorCheckModuleMode"), -9); }

    // The blocks of the calls of process 32 that were not only checks.
    QList<TovkCallParams> openedBlocks;
    // Runs parallel to openedBlocks: the entry at an index is the code with which that block was
    // opened.
    QStringList openedCodes;
    // Answers process 32 with Result and keeps each opening's block and code.
    void answerOpenings(int Result, const QString &NewID = QString())
    {
        // Result and NewID are captured by value, because the host calls this lambda after
        // answerOpenings has returned.
        host.answer([this, Result, NewID](int ProcId, TovkParams &Params) {
            if (ProcId != cbpCallFormCode)
                return;
            // The result is written before checks are sorted out, so a Result of 1 already refuses
            // a call that is only a check.
            Params[2] = Result;
            if (Params.value(3).toInt() == 1)
                return;
            // The element leads to the caller's own block, so the new ID written here is seen by
            // the caller without being sent back.
            TovkCallParams *block = callParamsOfElement(Params.value(1));
            block->sResult = NewID;
            // A copy is kept, since the block belongs to the caller and may be gone when the test
            // looks at it.
            openedBlocks << *block;
            openedCodes << Params.value(0).toString();
        });
    }

    // The hooks that were active before SetUp, needed again in TearDown.
    DataRequestHooks before;
    RecordingCallBack host;
    CallerForm form;
};

TEST_F(FormCallBacks, EachProcessBuildsItsArray)
{
    // Declared outside the table because two of its lambdas hold a reference to it.
    const QByteArray bytes("abcd");
    // No answer is set, so the recorded arrays are exactly what the form built. For example, the
    // status call with 2 and "Fertig" must arrive as process 9 with "int:2" and "QString:Fertig".
    const struct {
        const char *what;
        std::function<void(CallerForm &)> call;
        int procId;
        QStringList elements;
    } cases[] = {
        { "closed", [](CallerForm &f) { f.zenorFormClosed(); }, 6, {} },
        { "module by library", [](CallerForm &f) { f.zenorCallModule(QStringLiteral("LIB")); }, 7,
            { "QString:LIB",
                "QString:", "QString:", "QString:", "QString:", "QString:", "QString:", "QString:", "int:42" } },
        { "module with arguments",
            [](CallerForm &f) {
                // The text goes out as element 7 and can come back changed, so it has to be a
                // variable; "r" shows that its incoming value is sent too.
                QString result = QStringLiteral("r");
                f.zenorCallModule(QStringLiteral("LIB"), QStringLiteral("T"), QStringLiteral("1"), QStringLiteral("4"),
                    QStringLiteral("2;2"), QStringLiteral("F"), QStringLiteral("P"), result);
            },
            7,
            { "QString:LIB", "QString:T", "QString:1", "QString:4", "QString:2;2", "QString:F", "QString:P",
                "QString:r", "int:0" } },
        { "status", [](CallerForm &f) { f.zenorSetStatusMessage(2, QStringLiteral("Fertig")); }, 9,
            { "int:2", "QString:Fertig" } },
        { "read binary",
            [&bytes](CallerForm &f) {
                // ReadBinary writes into the buffer it is given, so it gets a copy and the shared
                // bytes stay as they are. The buffer's size of 4 travels as the last element.
                QByteArray buffer = bytes;
                f.ReadBinary(QStringLiteral("K"), QStringLiteral("I"), buffer);
            },
            12, { "int:1", "QString:frmCaller", "QString:K", "QString:I", "QByteArray:abcd", "null", "int:4" } },
        { "read Boolean", [](CallerForm &f) { f.ReadBoolean(QStringLiteral("K"), QStringLiteral("I"), true); }, 12,
            { "int:2", "QString:frmCaller", "QString:K", "QString:I", "bool:true", "null", "int:0" } },
        { "read date",
            [](CallerForm &f) {
                // The first element tells the kind of value, 1 for binary up to 6 for string.
                // Element 5 leaves as null and is the place for the host's answer.
                f.ReadDateTime(QStringLiteral("K"), QStringLiteral("I"), encodeDateTime(2026, 12, 14, 10, 30));
            },
            12,
            { "int:3", "QString:frmCaller", "QString:K", "QString:I", "QDateTime:14.12.2026 10:30", "null", "int:0" } },
        { "read float", [](CallerForm &f) { f.ReadFloat(QStringLiteral("K"), QStringLiteral("I"), 1.5); }, 12,
            { "int:4", "QString:frmCaller", "QString:K", "QString:I", "double:1.5", "null", "int:0" } },
        { "read integer", [](CallerForm &f) { f.ReadInteger(QStringLiteral("K"), QStringLiteral("I"), 3); }, 12,
            { "int:5", "QString:frmCaller", "QString:K", "QString:I", "int:3", "null", "int:0" } },
        { "read string",
            [](CallerForm &f) { f.ReadString(QStringLiteral("K"), QStringLiteral("I"), QStringLiteral("d")); }, 12,
            { "int:6", "QString:frmCaller", "QString:K", "QString:I", "QString:d", "null", "int:0" } },
        { "write binary", [&bytes](CallerForm &f) { f.WriteBinary(QStringLiteral("K"), QStringLiteral("I"), bytes); },
            13, { "int:1", "QString:frmCaller", "QString:K", "QString:I", "QByteArray:abcd", "int:4" } },
        { "write Boolean", [](CallerForm &f) { f.WriteBoolean(QStringLiteral("K"), QStringLiteral("I"), false); }, 13,
            { "int:2", "QString:frmCaller", "QString:K", "QString:I", "bool:false", "int:0" } },
        { "write integer", [](CallerForm &f) { f.WriteInteger(QStringLiteral("K"), QStringLiteral("I"), 7); }, 13,
            { "int:5", "QString:frmCaller", "QString:K", "QString:I", "int:7", "int:0" } },
        { "write string",
            [](CallerForm &f) { f.WriteString(QStringLiteral("K"), QStringLiteral("I"), QStringLiteral("v")); }, 13,
            { "int:6", "QString:frmCaller", "QString:K", "QString:I", "QString:v", "int:0" } },
        { "form code, check only",
            [](CallerForm &f) {
                // The fourth element marks a mere check with 1; the next case differs only in
                // sending 0 there.
                TovkCallParams block;
                f.CallFormCode(QStringLiteral("S.7"), block, true);
            },
            32, { "QString:S.7", "block", "int:0", "int:1" } },
        { "form code",
            [](CallerForm &f) {
                TovkCallParams block;
                f.CallFormCode(QStringLiteral("S.7"), block, false);
            },
            32, { "QString:S.7", "block", "int:0", "int:0" } },
        { "menu SID", [](CallerForm &f) { f.zenorGetMenuSID(QStringLiteral("17")); }, 35, { "int:17", "int:0" } },
        { "menu SID of a blank SID", [](CallerForm &f) { f.zenorGetMenuSID(QStringLiteral(" ")); }, 35,
            { "int:-1", "int:0" } },
        { "favourites", [](CallerForm &f) { f.zenorRefreshFavoriten(true, QStringLiteral("9"), false); }, 37,
            { "QString:1", "QString:9", "bool:false" } },
        { "flat mode", [](CallerForm &f) { f.zenorSetFlatmode(false); }, 38, { "QString:0" } },
        { "report",
            [](CallerForm &f) {
                // The flag true travels as the text "1" here, whereas the last flag of the
                // favourites call stays a real bool. The type prefix in the expected list keeps
                // these apart.
                f.zenorCallS17(QStringLiteral("T"), QStringLiteral("5"), QStringLiteral("S"), true,
                    QStringLiteral("11"), QStringLiteral("P"));
            },
            39, { "QString:T", "QString:5", "QString:S", "QString:1", "QString:11", "QString:P", "int:0" } },
        { "process tracking", [](CallerForm &f) { f.zenorRefreshVorgangsverfolgung(QStringLiteral("8")); }, 40,
            { "QString:8" } },
        { "resize", [](CallerForm &f) { f.doResizeParent(); }, 41, { "int:0" } },
        { "active form name", [](CallerForm &f) { f.zenorGetActiveFormname(); }, 66, { "QString:" } },
        { "active form code", [](CallerForm &f) { f.zenorGetActiveFormCode(); }, 67, { "QString:" } },
    };
    for (const auto &c : cases) {
        // Clearing first makes the count of 1 below belong to this case alone.
        host.clear();
        c.call(form);
        // This has to be fatal, because constFirst on an empty list is undefined.
        ASSERT_EQ(host.calls().size(), 1) << c.what;
        EXPECT_EQ(host.calls().constFirst().procId, c.procId) << c.what;
        EXPECT_EQ(shown(host.calls().constFirst().params), c.elements) << c.what;
    }
}

TEST_F(FormCallBacks, AnswersAreReadFromTheirPositionsAndUntouchedElementsKeepTheirValue)
{
    // The form presets each answer's place before the call, so a silent host yields those presets:
    // 42 for a module call, the given default for a read and the byte count 4 for a write.
    EXPECT_EQ(form.zenorCallModule(QStringLiteral("LIB")), 42) << "left alone";
    EXPECT_EQ(form.ReadString(QStringLiteral("K"), QStringLiteral("I"), QStringLiteral("d")), "d");
    QByteArray buffer("abcd");
    EXPECT_EQ(form.WriteBinary(QStringLiteral("K"), QStringLiteral("I"), buffer), 4);

    host.answer([](int ProcId, TovkParams &Params) {
        if (ProcId == cbpCallModule) {
            // A module call is answered in two places, the result text in element 7 and the return
            // code in element 8.
            Params[7] = QStringLiteral("neu");
            Params[8] = 5;
        } else if (ProcId == cbpReadSetting) {
            Params[5] = QStringLiteral("12");
        } else if (ProcId == cbpWriteSetting) {
            Params[5] = 0;
        } else if (ProcId == cbpCallS17 || ProcId == cbpGetMenuSID) {
            // The report's answer comes back in element 5, where a text went out, and the menu SID
            // in element 1.
            Params[ProcId == cbpCallS17 ? 5 : 1] = 8;
        } else if (ProcId == cbpGetActiveFormname) {
            Params[0] = QStringLiteral("frmAktiv");
        }
    });
    EXPECT_EQ(form.zenorCallModule(QStringLiteral("LIB")), 5);
    QString result;
    // This overload returns the code 5 and hands the text of element 7 back through its last
    // argument.
    EXPECT_EQ(form.zenorCallModule(
                  QStringLiteral("LIB"), QString(), QString(), QString(), QString(), QString(), QString(), result),
        5);
    EXPECT_EQ(result, "neu");
    // The one text answer "12" is converted by each reader to its own type: the number 12, the
    // text "12" and, being nonzero, true.
    EXPECT_EQ(form.ReadInteger(QStringLiteral("K"), QStringLiteral("I"), 1), 12);
    EXPECT_EQ(form.ReadString(QStringLiteral("K"), QStringLiteral("I"), QStringLiteral("d")), "12");
    EXPECT_TRUE(form.ReadBoolean(QStringLiteral("K"), QStringLiteral("I"), false));
    // The host's 0 replaces the preset size of 4 as the return value.
    EXPECT_EQ(form.WriteBinary(QStringLiteral("K"), QStringLiteral("I"), buffer), 0);
    EXPECT_EQ(form.zenorCallS17(QString(), QString(), QString(), false, QString(), QString()), 8);
    EXPECT_EQ(form.zenorGetMenuSID(QStringLiteral("3")), 8);
    EXPECT_EQ(form.zenorGetActiveFormname(), "frmAktiv");
}

TEST_F(FormCallBacks, ReadBinaryCopiesAtMostTheBufferSize)
{
    // The smaller of the two sizes is copied and the buffer keeps its length: ten bytes fill all 4
    // places, two bytes give "xycd" with the old tail, and an empty answer changes nothing.
    const struct {
        QByteArray answer;
        QByteArray buffer;
        int copied;
        QByteArray after;
    } cases[] = {
        { "0123456789", "abcd", 4, "0123" },
        { "xy", "abcd", 2, "xycd" },
        { "", "abcd", 0, "abcd" },
    };
    for (const auto &c : cases) {
        host.answer([&c](int, TovkParams &Params) { Params[5] = c.answer; });
        QByteArray buffer = c.buffer;
        EXPECT_EQ(form.ReadBinary(QStringLiteral("K"), QStringLiteral("I"), buffer), c.copied) << c.answer.constData();
        EXPECT_EQ(buffer, c.after) << c.answer.constData();
    }
    // QVariant would turn the integer 400 into the three bytes "400", so a result of 0 shows that
    // the type of the answer is looked at before copying.
    host.answer([](int, TovkParams &Params) { Params[5] = 400; });
    QByteArray buffer("abcd");
    EXPECT_EQ(form.ReadBinary(QStringLiteral("K"), QStringLiteral("I"), buffer), 0) << "a count brings no bytes";
}

TEST_F(FormCallBacks, FormCodeHandsTheBlockOverByAddressAndTheHostFillsItInPlace)
{
    TovkCallParams block;
    host.answer([&block](int, TovkParams &Params) {
        // Equal addresses prove that no copy was made; this is what lets the host's sResult reach
        // the caller's block.
        EXPECT_EQ(callParamsOfElement(Params[1]), &block);
        callParamsOfElement(Params[1])->sResult = QStringLiteral("77");
        Params[2] = 1;
    });
    EXPECT_EQ(form.CallFormCode(QStringLiteral("S.7"), block, false), 1);
    EXPECT_EQ(block.sResult, "77");
    // The number is the block's real address and is still turned down, so an element counts as a
    // block by its type and not by its value.
    EXPECT_EQ(callParamsOfElement(QVariant(qint64(reinterpret_cast<quintptr>(&block)))), nullptr)
        << "a number is no block";
}

TEST_F(FormCallBacks, TheHostNotifiesPanelButtonsOnlyThroughProcess257)
{
    // The first two arrays give true and, from the text "0", false. Process 258 and the empty
    // array add nothing, so two entries remain.
    TovkParams on { true };
    TovkParams off { QStringLiteral("0") };
    TovkParams other { true };
    TovkParams empty;
    form.zenorNotify(257, on);
    form.zenorNotify(257, off);
    form.zenorNotify(258, other);
    form.zenorNotify(257, empty);
    EXPECT_EQ(form.panelButtons, QList<bool>({ true, false }));
}

TEST_F(FormCallBacks, WithoutCallbackProcessesAreSkippedAndReadsGiveTheirDefault)
{
    // This form has neither a callback nor an owner to borrow one from, so the calls return their
    // presets 42 and 6 and the host hears nothing.
    CallerForm lonely;
    EXPECT_EQ(lonely.zenorCallModule(QStringLiteral("LIB")), 42);
    EXPECT_EQ(lonely.ReadInteger(QStringLiteral("K"), QStringLiteral("I"), 6), 6);
    EXPECT_TRUE(host.calls().isEmpty());
}

TEST_F(FormCallBacks, NewAndEditModeKeysOfAModuleCall)
{
    answerOpenings(0, QStringLiteral("4711"));
    // The ID works both ways: 12 goes into the block as FORMVIEWEDIT_ID, and the variable comes
    // back with the host's new ID 4711.
    QString id = QStringLiteral("12");
    EXPECT_EQ(form.zenorCallModuleNew(QStringLiteral("S.7"), id, QStringLiteral("Neu"), QStringLiteral("A=1")), 0);
    EXPECT_EQ(id, "4711");
    EXPECT_EQ(form.zenorCallModule(QStringLiteral("S.7"), QStringLiteral("12"), true, QStringLiteral("Ändern"),
                  QStringLiteral("A=1"), QStringLiteral("F=2")),
        0);
    // The last text of the call is not looked for in the block but in this global value.
    EXPECT_EQ(glo("GloParamsForce"), "F=2");
    QString dupli = QStringLiteral("12");
    form.zenorCallModuleDupli(QStringLiteral("S.7"), dupli, QString(), QString());
    QString viewOnly;
    form.zenorCallModule(QStringLiteral("S.7"), QStringLiteral("12"), viewOnly, false, QString(), true, QString(),
        false, false, true, QString());

    // Checks are left out of the list, so the four entries are the new, edit, duplicate and view
    // calls in this order. The test must stop on another count, as the entries are indexed below.
    ASSERT_EQ(openedBlocks.size(), 4);
    const TovkCallParams &created = openedBlocks[0];
    EXPECT_EQ(created.sModus, "2");
    EXPECT_EQ(created.sCaption, "Neu");
    EXPECT_EQ(created.sFormstyle, "4");
    EXPECT_EQ(KeyValueGet(created.sParams, QStringLiteral("A")), "1");
    EXPECT_EQ(KeyValueGet(created.sParams, QStringLiteral("FORMVIEWEDIT")), "1");
    EXPECT_EQ(KeyValueGet(created.sParams, QStringLiteral("FORMVIEWEDIT_ID")), "12");
    // The default "-" comes back just when the key is missing, so this asserts that a new record
    // does not set the key, while edit and duplicate set it to 1.
    EXPECT_EQ(KeyValueGet(created.sParams, QStringLiteral("NORECORDNOTOPEN"), QStringLiteral("-")), "-");
    // The opened form receives the caller's callback and the calling form itself, which gives it a
    // way back to the host.
    EXPECT_EQ(created.pCallBackProc, RecordingCallBack::callBack());
    EXPECT_EQ(created.frm, &form);

    const TovkCallParams &edited = openedBlocks[1];
    // The modes seen in this test are 0 for view, 1 for edit, 2 for new and 3 for duplicate.
    EXPECT_EQ(edited.sModus, "1");
    EXPECT_EQ(KeyValueGet(edited.sParams, QStringLiteral("FORMVIEWEDIT")), "1");
    EXPECT_EQ(KeyValueGet(edited.sParams, QStringLiteral("FORMVIEWEDIT_ID")), "12");
    EXPECT_EQ(KeyValueGet(edited.sParams, QStringLiteral("NORECORDNOTOPEN")), "1");
    // The keys come from the inserted rows: code S.7 is object 7, and its menu entry under role 3
    // is 70.
    EXPECT_EQ(edited.sObjectCode, "S.7");
    EXPECT_EQ(edited.sObjectSID, "7");
    EXPECT_EQ(edited.sMenuSID, "70");

    EXPECT_EQ(openedBlocks[2].sModus, "3");
    EXPECT_EQ(KeyValueGet(openedBlocks[2].sParams, QStringLiteral("NORECORDNOTOPEN")), "1");
    EXPECT_EQ(openedBlocks[3].sModus, "0");
    EXPECT_EQ(openedBlocks[3].sViewmode, "1");
    // A view call carries no FORMVIEWEDIT key at all, unlike the new and edit calls above.
    EXPECT_EQ(KeyValueGet(openedBlocks[3].sParams, QStringLiteral("FORMVIEWEDIT"), QStringLiteral("-")), "-");
}

TEST_F(FormCallBacks, AFailedOpeningGivesTheHostsResultAndMinusOne)
{
    QString id = QStringLiteral("12");
    // The failure is reported in the block's iResult while element 2 of the array stays at 0, so
    // the form has to look at the block as well.
    host.answer([](int ProcId, TovkParams &Params) {
        if (ProcId == cbpCallFormCode)
            callParamsOfElement(Params[1])->iResult = 3;
    });
    EXPECT_EQ(form.zenorCallModuleNew(QStringLiteral("S.7"), id, QString(), QString()), 3);
    // The old 12 is overwritten, so the caller cannot take it for the ID of a new record.
    EXPECT_EQ(id, "-1");
}

TEST_F(FormCallBacks, AFormWithARealmCallsTheRealmVariantWhenItIsInTheNavigationTree)
{
    // A form whose own code carries a realm first asks with a check for the code with that realm.
    // If S.7@NORD is in the menu it is opened, otherwise plain S.7. Without a realm, or with
    // nothing after the @, the plain code is opened even if the menu holds the other one.
    const struct {
        const char *ownCode;
        const char *inMenu;
        const char *opened;
    } cases[] = {
        { "S.1@NORD", "S.7@NORD", "S.7@NORD" },
        { "S.1@NORD", "", "S.7" },
        { "S.1", "S.7@NORD", "S.7" },
        { "S.1@", "S.7@", "S.7" },
    };
    for (const auto &c : cases) {
        form.code = QString::fromLatin1(c.ownCode);
        QStringList opened;
        host.answer([&c, &opened](int ProcId, TovkParams &Params) {
            if (ProcId != cbpCallFormCode)
                return;
            const QString code = Params[0].toString();
            // A check is answered with 0 just for the code in the menu. An opening leaves element
            // 2 at its preset 0, which means success.
            if (Params[3].toInt() == 1)
                Params[2] = code == QLatin1String(c.inMenu) ? 0 : 1;
            else
                opened << code;
        });
        form.zenorCallModule(QStringLiteral("S.7"), QStringLiteral("1"), true, QString(), QString(), QString());
        // Comparing the whole list also shows that one opening took place and not both variants.
        EXPECT_EQ(opened, QStringList({ QString::fromLatin1(c.opened) })) << c.ownCode << " " << c.inMenu;
    }
}

TEST_F(FormCallBacks, AnObjectForMakersOpensOnlyForMakerAdministrators)
{
    // The host would agree in both halves, so the refusal below comes from the form and not from
    // the host.
    answerOpenings(0);
    setGlo("GloIsTAVEKAdmin", QStringLiteral("1"));
    EXPECT_EQ(form.zenorCallModule(
                  QStringLiteral("S.7"), QStringLiteral("1"), true, QString(), QStringLiteral("TAVEK=1"), QString()),
        0);
    EXPECT_TRUE(io.texts(QStringLiteral("Info")).isEmpty());

    // Only the global flag changes against the first call. The message shows the object's name
    // "Betriebe" from the table instead of its code.
    setGlo("GloIsTAVEKAdmin", QStringLiteral("0"));
    EXPECT_EQ(form.zenorCallModule(
                  QStringLiteral("S.7"), QStringLiteral("1"), true, QString(), QStringLiteral("TAVEK=1"), QString()),
        1);
    EXPECT_EQ(io.texts(QStringLiteral("Info")),
        QStringList({ "Sie haben keine Berechtigung das Modul \"Betriebe\" zu öffnen. Das Modul ist nicht in Ihrem "
                      "Navigationsbaum vorhanden." }));
}

TEST_F(FormCallBacks, ANotebookObjectOpensOnlyOnItsSideOfTheReplication)
{
    const QString server = QStringLiteral("Das Objekt kann nur auf Server-Systemen der Notebook-Replikation ausgeführt "
                                          "werden.");
    const QString client = QStringLiteral("Das Objekt kann nur auf Client-Systemen der Notebook-Replikation ausgeführt "
                                          "werden.");
    // NOTEBOOK_REPLI=1 on the object switches the comparison on, and a missing
    // NOTEBOOK_REPLI_SERVER counts as server. So the first object opens on a server system and is
    // refused where the system says 0. An object marked 0 behaves the other way round. Without
    // NOTEBOOK_REPLI, as in the last row, the sides are not compared.
    const struct {
        const char *objectParams;
        const char *systemParams;
        int result;
        QString told;
    } cases[] = {
        { "NOTEBOOK_REPLI=1", "", 0, QString() },
        { "NOTEBOOK_REPLI=1", "NOTEBOOK_REPLI_SERVER=0", 1, server },
        { "NOTEBOOK_REPLI=1\r\nNOTEBOOK_REPLI_SERVER=0", "NOTEBOOK_REPLI_SERVER=0", 0, QString() },
        { "NOTEBOOK_REPLI=1\r\nNOTEBOOK_REPLI_SERVER=0", "", 1, client },
        { "NOTEBOOK_REPLI_SERVER=0", "", 0, QString() },
    };
    answerOpenings(0);
    for (const auto &c : cases) {
        // The first message is read below, so those of the previous case have to go.
        io.clear();
        setGlo("GloS00Params", QString::fromLatin1(c.systemParams));
        EXPECT_EQ(form.zenorCallModule(QStringLiteral("S.7"), QStringLiteral("1"), true, QString(),
                      QString::fromLatin1(c.objectParams), QString()),
            c.result)
            << c.objectParams << " / " << c.systemParams;
        const QStringList told = io.texts(QStringLiteral("Info"));
        // Without a message value(0) gives an empty string, which matches the rows that expect a
        // successful opening.
        EXPECT_EQ(told.value(0), c.told) << c.objectParams << " / " << c.systemParams;
    }
}

TEST_F(FormCallBacks, AModuleCallLeavesTheDataAdminRightsAtTheQueryRightsAndNoneNeverBecomeAll)
{
    // Query and admin rights start out different in each row, so a call that left the admin rights
    // alone would be noticed. In the first row "HW" must become empty, not "%".
    const struct {
        const char *query;
        const char *admin;
    } cases[] = { { "", "HW" }, { "HW", "" }, { "%", "H" } };
    answerOpenings(0);
    for (const auto &c : cases) {
        GlobalContext->SetFBByCode(flData, faQuery, QString::fromLatin1(c.query));
        GlobalContext->SetFBByCode(flData, faAdmin, QString::fromLatin1(c.admin));
        form.zenorCallModule(QStringLiteral("S.7"), QStringLiteral("1"), true, QString(), QString(), QString());
        EXPECT_EQ(GlobalContext->GetFBByCode(flData, faAdmin), c.query) << c.query;
    }
}

TEST_F(FormCallBacks, TheNoRightMessageNamesTheCodeOfAnObjectWithoutName)
{
    // This time the host refuses, already at a check, and the form turns its 1 into the message
    // for the user.
    answerOpenings(1);
    EXPECT_EQ(
        form.zenorCallModule(QStringLiteral("O'Neil"), QStringLiteral("1"), true, QString(), QString(), QString()), 1);
    // Object 8 has no name in the table, so its code is shown, with the apostrophe intact.
    EXPECT_EQ(io.texts(QStringLiteral("Info")),
        QStringList({ "Sie haben keine Berechtigung das Modul \"O'Neil\" zu öffnen. Das Modul ist nicht in Ihrem "
                      "Navigationsbaum vorhanden." }));
}

TEST_F(FormCallBacks, EachCheckSetsItsTraceModeDuringTheCallOnlyAndTellsNothing)
{
    // Delete and edit both send mode "1" in the block; what tells them apart is the trace mode, 2
    // against 4.
    const struct {
        const char *what;
        std::function<int(CallerForm &)> check;
        int mode;
        const char *modus;
    } cases[] = {
        { "new", [](CallerForm &f) { return f.zenorCheckModuleNew(QStringLiteral("S.7"), QString()); }, 1, "2" },
        { "delete",
            [](CallerForm &f) { return f.zenorCheckModuleDel(QStringLiteral("S.7"), QStringLiteral("1"), QString()); },
            2, "1" },
        { "duplicate",
            [](CallerForm &f) {
                return f.zenorCheckModuleDupli(QStringLiteral("S.7"), QStringLiteral("1"), QString());
            },
            3, "3" },
        { "edit",
            [](CallerForm &f) { return f.zenorCheckModuleEdit(QStringLiteral("S.7"), QStringLiteral("1"), QString()); },
            4, "1" },
    };
    for (const auto &c : cases) {
        // The start value -1 would remain if the host were not called at all.
        int during = -1;
        QString modus;
        host.answer([this, &during, &modus](int ProcId, TovkParams &Params) {
            if (ProcId != cbpCallFormCode)
                return;
            // The trace mode has to be read inside the callback, because it is back at 0 once the
            // check returns.
            during = checkMode();
            modus = callParamsOfElement(Params[1])->sModus;
            // The refusal must come back as the return value 1, without the message that a refused
            // opening shows.
            Params[2] = 1;
        });
        EXPECT_EQ(c.check(form), 1) << c.what;
        EXPECT_EQ(during, c.mode) << c.what;
        EXPECT_EQ(modus, c.modus) << c.what;
        EXPECT_EQ(checkMode(), 0) << c.what;
    }
    EXPECT_TRUE(io.texts(QStringLiteral("Info")).isEmpty()) << "a check tells no refusal";
}

TEST_F(FormCallBacks, ACheckLeavesItsTraceModeAtZeroWhenTheHostRaises)
{
    int during = -1;
    host.answer([this, &during](int ProcId, TovkParams &) {
        if (ProcId != cbpCallFormCode)
            return;
        during = checkMode();
        // The exception leaves through the form's check, so the trace mode has to be reset on that
        // way out too.
        throw std::runtime_error("Host kaputt");
    });
    EXPECT_THROW(form.zenorCheckModuleEdit(QStringLiteral("S.7"), QStringLiteral("1"), QString()), std::runtime_error);
    // Proves that the mode really was 4 when the host raised; a 0 afterwards alone would also fit
    // a check that never set it.
    EXPECT_EQ(during, 4);
    EXPECT_EQ(checkMode(), 0);
}

TEST_F(FormCallBacks, AFormWithoutCallbackBorrowsItsOwnersAndKeepsIt)
{
    answerOpenings(0);
    // The child gets the fixture's form as owner, which has the callback; its own is still empty.
    CallerForm child(&form);
    ASSERT_EQ(child.CallBackProc(), nullptr);
    EXPECT_EQ(
        child.zenorCallModule(QStringLiteral("S.7"), QStringLiteral("1"), true, QString(), QString(), QString()), 0);
    EXPECT_EQ(child.CallBackProc(), RecordingCallBack::callBack());
    // Cut off from its owner, the child can reach the host only through a callback it has stored
    // itself.
    child.setParent(nullptr);
    // Drops the calls of the opening, so the status message below is counted alone.
    host.clear();
    child.zenorSetStatusMessage(1, QStringLiteral("noch da"));
    EXPECT_EQ(host.callsOf(cbpStatusMessage).size(), 1);
}

TEST_F(FormCallBacks, OpeningWithoutAnyCallbackTellsTheUserAndFails)
{
    CallerForm lonely;
    TovkCallParams block;
    InitCallParams(block);
    // A leftover text shows that a failed opening clears the result instead of leaving an old ID
    // in the block.
    block.sResult = QStringLiteral("alt");
    // Other processes are skipped silently without a callback, but an opening must return -1 and
    // tell the user why nothing appeared.
    EXPECT_EQ(lonely.zenorCallModuleParams(QStringLiteral("S.7"), block), -1);
    EXPECT_EQ(block.sResult, "");
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        QStringList({ "Das Objekt kann nicht aufgerufen werden. (Interner Fehler: CallBackProc wurde nicht "
                      "zugewiesen) Benachrichtigen Sie bitte Ihren System-Administrator." }));
}

TEST_F(FormCallBacks, TheMenuEntryIsFoundWithBoundKeysOfTheRole)
{
    // The role is compared as one value: "3 or 1=1" matches no entry and gives -1, where the same
    // text placed inside the statement would have matched. A missing menu entry also gives -1,
    // while the object's own SID is found regardless of the role.
    const struct {
        const char *role;
        const char *code;
        const char *objectSID;
        const char *menuSID;
    } cases[] = {
        { "3", "S.7", "7", "70" },
        { "4", "S.7", "7", "71" },
        { "3 or 1=1", "S.7", "7", "-1" },
        { "", "S.7", "7", "-1" },
        { "3", "O'Neil", "8", "-1" },
    };
    for (const auto &c : cases) {
        setGlo("GloUserRole", QString::fromLatin1(c.role));
        TovkCallParams block;
        // Fills the block's object code, object SID and menu SID from the code and the role set
        // just before.
        form.setObjektData(block, QString::fromLatin1(c.code));
        EXPECT_EQ(block.sObjectCode, c.code) << c.role;
        EXPECT_EQ(block.sObjectSID, c.objectSID) << c.role << " " << c.code;
        EXPECT_EQ(block.sMenuSID, c.menuSID) << c.role << " " << c.code;
    }
    // The odd roles and the apostrophe must end in an empty result, not in a failed statement that
    // happens to give -1 as well.
    EXPECT_TRUE(sqlErrors.isEmpty());
}

TEST_F(FormCallBacks, ANewEstablishmentGoesToTheRegisterWhichFailsCleanlyHere)
{
    // The host would hand out the ID 5, so the "-1" that remains after the first call shows that
    // it was not asked to open anything.
    answerOpenings(0, QStringLiteral("5"));
    setGlo("GloUserSID", QStringLiteral("1"));
    QString id = QStringLiteral("-1");
    // B.1 carries skz=2 and a new record for it goes to the register, which reports an error and
    // gives -1.
    EXPECT_EQ(form.zenorCallModuleNew(QStringLiteral("B.1"), id, QString(), QString()), -1);
    EXPECT_EQ(id, "-1");
    EXPECT_TRUE(openedCodes.isEmpty()) << "no form is opened for it";
    EXPECT_EQ(io.texts(QStringLiteral("Error")),
        QStringList({ "Das Betriebsregister steht in dieser Installation nicht zur Verfügung." }));

    // Removes the expected register error, so the last check covers just the calls that follow.
    io.clear();
    // B.98 names the same library in other letter case but carries skz=98, so its new record is
    // opened as a form and the host's ID 5 arrives.
    EXPECT_EQ(form.zenorCallModuleNew(QStringLiteral("B.98"), id, QString(), QString()), 0) << "skz 98: a form";
    EXPECT_EQ(openedCodes, QStringList({ "B.98" }));
    EXPECT_EQ(id, "5");
    // The detour to the register concerns new records; editing record 3 of the same object B.1
    // goes to the host and succeeds.
    EXPECT_EQ(
        form.zenorCallModule(QStringLiteral("B.1"), QStringLiteral("3"), true, QString(), QString(), QString()), 0)
        << "an edit opens the form";
    EXPECT_TRUE(io.texts(QStringLiteral("Error")).isEmpty());
}

} // namespace
