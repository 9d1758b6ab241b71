/*
 * Checks how a call-parameter block is filled, written as ini-style text and read back, and how
 * the form parameter objects convert codes, hold defaults and copy themselves. filledBlock and
 * emptyBlockText feed the block tests: a block is initialised, turned into text by
 * CallParamsToText and, in one test, parsed again with TMemIniFile. Callbacks and icon lists
 * travel in that text as numbers, which the FromHandle functions turn back into pointers.
 * SetCallParamsIcons keeps state outside the block, so the test that uses it sets it back to null.
 */
#include "lib/foundation/ovkCallParams.h"
#include "lib/foundation/qzvStrings.h"
#include "platform/ini/ovkIniFile.h"

#include <gtest/gtest.h>

namespace {

void hostCallBack(int, TovkParams &) { }
void otherCallBack(int, TovkParams &) { }

// Image lists are only passed on here, never used: any distinct addresses stand for them.
int smallIconsTag, largeIconsTag;
TovkImageList *const smallIcons = reinterpret_cast<TovkImageList *>(&smallIconsTag);
TovkImageList *const largeIcons = reinterpret_cast<TovkImageList *>(&largeIconsTag);
TovkCustomConnection *const someConnection = reinterpret_cast<TovkCustomConnection *>(&largeIconsTag);

// The defaults as text: SID is -1, AdminModus, CallBack and Result are 0, and the text fields stay
// as empty entries instead of being dropped. The icon handle lines are absent, as no icons are
// set. An empty Params section is its header and two empty lines.
const QString emptyBlockText = QStringLiteral("[CallParams]\r\n"
                                              "AdminModus=0\r\n"
                                              "Caption=\r\n"
                                              "Modus=\r\n"
                                              "FormStyle=\r\n"
                                              "ViewMode=\r\n"
                                              "SID=-1\r\n"
                                              "MenuID=\r\n"
                                              "MenuSID=\r\n"
                                              "MenuFB=\r\n"
                                              "ObjectCode=\r\n"
                                              "ObjectID=\r\n"
                                              "ObjectSID=\r\n"
                                              "Label=\r\n"
                                              "CallBack=0\r\n"
                                              "Result=0\r\n"
                                              "ResultString=\r\n"
                                              "\r\n"
                                              "\r\n"
                                              "[CallParams.Params]\r\n"
                                              "\r\n"
                                              "\r\n"
                                              "[CallParams.SqlText]\r\n");

TovkCallParams filledBlock()
{
    TovkCallParams p;
    // Initialise first: the assignments below overwrite single fields, while the connection, the
    // callback and whatever they leave out get their values here.
    InitCallParamsConn(someConnection, hostCallBack, p);
    p.bAdminModus = true;
    p.sCaption = QStringLiteral("Betriebe");
    p.sModus = QStringLiteral("1");
    p.sFormstyle = QStringLiteral("4");
    p.sViewmode = QStringLiteral("2;2");
    p.iSID = 4711;
    p.sMenuID = QStringLiteral("M1");
    p.sMenuSID = QStringLiteral("12");
    p.sMenuFB = QStringLiteral("HW");
    p.sObjectCode = QStringLiteral("S.31");
    p.sObjectID = QStringLiteral("ABC");
    p.sObjectSID = QStringLiteral("99");
    p.sLabel = QStringLiteral("Größe");
    p.iResult = 7;
    p.sResult = QStringLiteral("ok");
    p.sParams = QStringLiteral("BTS_ID=5\r\nMODE=neu");
    p.sSQL_Text = QStringLiteral("select *\r\nfrom vis_s50");
    p.IconsKlein = smallIcons;
    p.IconsGross = largeIcons;
    return p;
}

} // namespace

TEST(CallParams, InitialisersSetTheirFields)
{
    // Starts from a filled block, since a fresh one could not show that InitCallParams clears old
    // values.
    TovkCallParams p = filledBlock();
    InitCallParams(p);
    EXPECT_EQ(p.iSID, -1);
    EXPECT_EQ(p.Conn, nullptr);
    EXPECT_EQ(p.pCallBackProc, nullptr);
    EXPECT_TRUE(p.sCaption.isEmpty());
    EXPECT_FALSE(p.bAdminModus);

    InitCallParamsConn(someConnection, hostCallBack, p);
    EXPECT_EQ(p.Conn, someConnection);
    EXPECT_EQ(p.pCallBackProc, &hostCallBack);
    EXPECT_EQ(p.iSID, -1);

    // This call gets no block: the icons are kept aside, and InitCallParamsModal puts them into p.
    // It also presets view modes 2;2 and form style 4, the code of stdffs_Modal.
    SetCallParamsIcons(smallIcons, largeIcons);
    InitCallParamsModal(someConnection, hostCallBack, p);
    EXPECT_EQ(p.sFormstyle, QStringLiteral("4"));
    EXPECT_EQ(p.sViewmode, QStringLiteral("2;2"));
    EXPECT_EQ(p.IconsKlein, smallIcons);
    EXPECT_EQ(p.IconsGross, largeIcons);
    // Sets the shared icons back to null, so that later tests do not inherit these addresses; the
    // next initialisation then overwrites the icons in p.
    SetCallParamsIcons(nullptr, nullptr);
    InitCallParamsModal(someConnection, hostCallBack, p);
    EXPECT_EQ(p.IconsKlein, nullptr);
}

TEST(CallParams, TextOfAnEmptyBlock)
{
    TovkCallParams p;
    InitCallParams(p);
    EXPECT_EQ(CallParamsToText(p), emptyBlockText);
}

TEST(CallParams, TextOfAFilledBlock)
{
    const TovkCallParams p = filledBlock();
    const QString callBack = QString::number(CallParamsCallBackHandle(hostCallBack));
    const QString small = QString::number(CallParamsIconsHandle(smallIcons));
    const QString large = QString::number(CallParamsIconsHandle(largeIcons));
    // A fixed pair of line breaks follows Params: MODE=neu has none of its own, so the first ends
    // that line and the second leaves one empty line before the SqlText header. The SQL text
    // closes the block and gets no break added.
    EXPECT_EQ(CallParamsToText(p),
        QStringLiteral("[CallParams]\r\nAdminModus=1\r\nCaption=Betriebe\r\nModus=1\r\nFormStyle=4\r\n"
                       "ViewMode=2;2\r\nSID=4711\r\nMenuID=M1\r\nMenuSID=12\r\nMenuFB=HW\r\nObjectCode=S.31\r\n"
                       "ObjectID=ABC\r\nObjectSID=99\r\nLabel=Größe\r\nCallBack=")
            + callBack + QStringLiteral("\r\nResult=7\r\nResultString=ok\r\nIconsSmallHandle=") + small
            + QStringLiteral("\r\nIconsLargeHandle=") + large
            + QStringLiteral("\r\n\r\n\r\n[CallParams.Params]\r\nBTS_ID=5\r\nMODE=neu\r\n\r\n"
                             "[CallParams.SqlText]\r\nselect *\r\nfrom vis_s50"));
}

TEST(CallParams, ParamsEndingWithALineBreakGiveTwoEmptyLines)
{
    TovkCallParams p;
    InitCallParams(p);
    // The break in the value is kept and the usual two follow: A=1 and three breaks, which makes
    // two empty lines where the filled block has one.
    p.sParams = QStringLiteral("A=1\r\n");
    EXPECT_TRUE(
        CallParamsToText(p).endsWith(QStringLiteral("[CallParams.Params]\r\nA=1\r\n\r\n\r\n[CallParams.SqlText]\r\n")));
}

TEST(CallParams, TextReadsBackAsIniText)
{
    const TovkCallParams p = filledBlock();
    TMemIniFile ini;
    ini.SetStrings(strTextToLines(CallParamsToText(p)));
    EXPECT_EQ(ini.ReadString(QStringLiteral("CallParams"), QStringLiteral("Caption"), QString()), p.sCaption);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("CallParams"), QStringLiteral("SID"), 0), p.iSID);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("CallParams"), QStringLiteral("AdminModus"), false));
    EXPECT_EQ(ini.ReadString(QStringLiteral("CallParams"), QStringLiteral("ViewMode"), QString()), p.sViewmode);
    EXPECT_EQ(ini.ReadString(QStringLiteral("CallParams"), QStringLiteral("Label"), QString()), p.sLabel);
    QStringList params;
    // Gives the lines as name=value; the empty line that ends the section must not turn up as a
    // third entry.
    ini.ReadSectionValues(QStringLiteral("CallParams.Params"), params);
    EXPECT_EQ(params, QStringList({ QStringLiteral("BTS_ID=5"), QStringLiteral("MODE=neu") }));

    // The numbers lead back to the callback and the icon lists of this process, and to nothing else.
    const qint64 callBack
        = ini.ReadString(QStringLiteral("CallParams"), QStringLiteral("CallBack"), QString()).toLongLong();
    // The handle is read as text and converted to 64 bits. A missing entry would convert to 0,
    // which leads to a null callback and fails here.
    EXPECT_EQ(CallParamsCallBackFromHandle(callBack), &hostCallBack);
    EXPECT_EQ(
        CallParamsIconsFromHandle(
            ini.ReadString(QStringLiteral("CallParams"), QStringLiteral("IconsSmallHandle"), QString()).toLongLong()),
        smallIcons);
    EXPECT_EQ(
        CallParamsIconsFromHandle(
            ini.ReadString(QStringLiteral("CallParams"), QStringLiteral("IconsLargeHandle"), QString()).toLongLong()),
        largeIcons);
}

TEST(CallParams, HandlesNameNoAddress)
{
    // A handle is positive, stays the same for the same function, differs between functions and is
    // not the address; 0 is kept for null.
    const qint64 first = CallParamsCallBackHandle(hostCallBack);
    EXPECT_GT(first, 0);
    EXPECT_EQ(CallParamsCallBackHandle(hostCallBack), first);
    EXPECT_NE(CallParamsCallBackHandle(otherCallBack), first);
    EXPECT_NE(first, qint64(reinterpret_cast<quintptr>(&hostCallBack)));
    EXPECT_EQ(CallParamsCallBackHandle(nullptr), 0);
    // Numbers that were not handed out: zero, a negative one, a very large one, and the real
    // address of a known callback. Both lookups have to give null instead of turning the number
    // into a pointer.
    const qint64 unknown[] = { 0, -1, 1000000, qint64(reinterpret_cast<quintptr>(&hostCallBack)) };
    for (const qint64 handle : unknown) {
        EXPECT_EQ(CallParamsCallBackFromHandle(handle), nullptr) << handle;
        EXPECT_EQ(CallParamsIconsFromHandle(handle), nullptr) << handle;
    }
}

// --- Parameter objects ------------------------------------------------------------------------------------------

TEST(StdFormParams, Codes)
{
    // One code runs through three converters with different ranges: 3 is a mode and a form style
    // but no view mode, 4 is only a form style. Codes outside a range give the same value as 0.
    // The whole string has to match, so 2;2 and a 1 after a space fall back too.
    const struct {
        const char *code;
        TStdFormModus modus;
        TStdFormFormstyle formstyle;
        TStdFormViewmode viewmode;
    } cases[] = {
        { "0", stdfmod_Show, stdffs_Container, stdfvm_List },
        { "1", stdfmod_Edit, stdffs_Normal, stdfvm_Both },
        { "2", stdfmod_New, stdffs_Stayontop, stdfvm_Form },
        { "3", stdfmod_Dupli, stdffs_MDIChild, stdfvm_List },
        { "4", stdfmod_Show, stdffs_Modal, stdfvm_List },
        { "5", stdfmod_Show, stdffs_Container, stdfvm_List },
        { "", stdfmod_Show, stdffs_Container, stdfvm_List },
        { "2;2", stdfmod_Show, stdffs_Container, stdfvm_List },
        { " 1", stdfmod_Show, stdffs_Container, stdfvm_List },
    };
    for (const auto &c : cases) {
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(TovkStdFormParamsObj::str2modus(code), c.modus) << c.code;
        EXPECT_EQ(TovkStdFormParamsObj::str2formstyle(code), c.formstyle) << c.code;
        EXPECT_EQ(TovkStdFormDBGridParamsObj::str2viewmode(code), c.viewmode) << c.code;
    }
    EXPECT_EQ(TovkStdFormParamsObj::modus2str(stdfmod_Dupli), QStringLiteral("3"));
    // A value outside the enumeration gives an empty string and no error, and so does stdfvm_None
    // further down.
    EXPECT_EQ(TovkStdFormParamsObj::modus2str(TStdFormModus(9)), QString());
    EXPECT_EQ(TovkStdFormParamsObj::formstyle2str(stdffs_Modal), QStringLiteral("4"));
    EXPECT_EQ(TovkStdFormDBGridParamsObj::viewmode2str(stdfvm_Form), QStringLiteral("2"));
    EXPECT_EQ(TovkStdFormDBGridParamsObj::viewmode2str(stdfvm_None), QString());
}

TEST(StdFormParams, ViewModeSets)
{
    // Known digits are picked out of the text: 2;0 gives form and list, x1 keeps only the 1, and
    // 39 holds no known digit and gives an empty set.
    EXPECT_EQ(TovkStdFormDBGridParamsObj::str2viewmodes(QStringLiteral("2;0")),
        TStdFormViewmodes({ stdfvm_List, stdfvm_Form }));
    EXPECT_EQ(TovkStdFormDBGridParamsObj::str2viewmodes(QStringLiteral("x1")), TStdFormViewmodes({ stdfvm_Both }));
    EXPECT_TRUE(TovkStdFormDBGridParamsObj::str2viewmodes(QStringLiteral("39")).empty());

    TovkStdFormDBGridParamsObj grid;
    // An empty set means no restriction, so even stdfvm_None counts as enabled; once the set holds
    // a mode, other modes are refused.
    grid.EnabledViewModes.clear();
    for (const TStdFormViewmode vm : { stdfvm_List, stdfvm_Both, stdfvm_Form, stdfvm_None })
        EXPECT_TRUE(grid.viewmodeEnable(vm));
    grid.EnabledViewModes = { stdfvm_Form };
    EXPECT_TRUE(grid.viewmodeEnable(stdfvm_Form));
    EXPECT_FALSE(grid.viewmodeEnable(stdfvm_List));
}

TEST(StdFormParams, NewObjectsHoldTheirDefaults)
{
    const TovkStdFormParamsObj form;
    // Not the same as the fallback for an unknown code: a new object starts with stdfmod_Edit,
    // while str2modus gives stdfmod_Show. StartViewMode below differs in the same way, Both
    // against List.
    EXPECT_EQ(form.Modus, stdfmod_Edit);
    EXPECT_EQ(form.Formstyle, stdffs_Container);
    EXPECT_TRUE(form.Title.isEmpty() && form.Formname.isEmpty() && form.Inifile.isEmpty());
    EXPECT_FALSE(form.NewMode || form.DelMode || form.Readonly || form.Localmessage);
    EXPECT_TRUE(form.Params.isEmpty() && form.SQLParams.isEmpty());

    const TovkStdFormDBGridParamsObj grid;
    EXPECT_EQ(grid.StartViewMode, stdfvm_Both);
    EXPECT_EQ(grid.EnabledViewModes, TStdFormViewmodes({ stdfvm_List, stdfvm_Both, stdfvm_Form }));
    EXPECT_EQ(grid.BezField, QStringLiteral("BEZ"));
    EXPECT_TRUE(grid.UseEditDataset && grid.UseTabControl && grid.SetCursorToFirstControlAfterNew);
    EXPECT_FALSE(grid.ShowLeftDetail || grid.LoadAllEditRecords || grid.UseTreelist || grid.ShowGridLeft);
    EXPECT_TRUE(grid.Maintable.isEmpty() && grid.Mainalias.isEmpty() && grid.Relationen.isEmpty());
}

TEST(StdFormParams, AssignCopiesFromTheSameClassOnly)
{
    TovkStdFormParamsObj source;
    source.Title = QStringLiteral("Betriebe");
    source.Modus = stdfmod_New;
    source.Params = QStringList({ QStringLiteral("A=1") });
    source.SQLParams = QStringList({ QStringLiteral("X") });
    source.IconsKlein = smallIcons;
    TovkStdFormParamsObj target;
    target.Assign(&source);
    EXPECT_EQ(target.Title, source.Title);
    EXPECT_EQ(target.Modus, stdfmod_New);
    EXPECT_EQ(target.Params, source.Params);
    EXPECT_EQ(target.SQLParams, source.SQLParams);
    EXPECT_EQ(target.IconsKlein, smallIcons);
    source.Params.append(QStringLiteral("B=2"));
    EXPECT_EQ(target.Params.size(), 1); // lines were copied

    TovkStdFormDBGridParamsObj grid;
    // Neither call raises an error or changes the title: a grid object is of another class, and
    // null is ignored.
    target.Assign(&grid);
    target.Assign(nullptr);
    EXPECT_EQ(target.Title, QStringLiteral("Betriebe"));
}

TEST(StdFormParams, GridAssignCopiesTheChangeNotification)
{
    int changes = 0;
    QObject *sender = nullptr;
    TovkStdFormDBGridParamsObj source;
    source.OnChange = [&](QObject *s) {
        ++changes;
        sender = s;
    };
    source.SqlGrid = QStringList({ QStringLiteral("select 1 from dual") });
    source.EnabledViewModes = { stdfvm_List };
    source.Maintable = QStringLiteral("vis_d0101");

    TovkStdFormDBGridParamsObj target;
    target.change(); // no notification set: nothing happens
    target.Assign(&source);
    EXPECT_EQ(target.SqlGrid, source.SqlGrid);
    EXPECT_EQ(target.EnabledViewModes, source.EnabledViewModes);
    EXPECT_EQ(target.Maintable, source.Maintable);
    // The copied notification runs with target as sender, not the object it came from. One change
    // in total also shows that setting the fields and Assign itself notify nobody.
    target.change();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sender, &target);

    TovkStdFormParamsObj other;
    TovkStdFormDBGridParamsObj untouched;
    untouched.Assign(&other);
    EXPECT_EQ(untouched.BezField, QStringLiteral("BEZ"));
}
