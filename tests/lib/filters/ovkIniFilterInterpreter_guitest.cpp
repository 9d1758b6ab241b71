// The filter interpreter on the cluster: a definition's layout text becomes sheets, group boxes, controls, criteria
// and links. Positions, question groups, radio fields, pages of a second definition, early property modifiers,
// check box cases, the single-date mode reaching its criterion, the keys of each kind (as a table), lookups and
// selects for initial values, the errors of a group on no page or a column that is no identifier, and a spin
// field's minvalue written with a decimal comma starting a condition that runs.
#include "lib/filters/ovkIniFilterInterpreter.h"

#include "lib/controls/ovkLabel.h"
#include "lib/controls/ovkPageControl.h"
#include "lib/filters/CompareeditFrame.h"
#include "lib/filters/DynamicMatchEdit.h"
#include "lib/filters/ovkDynamicForm.h"
#include "lib/filters/ovkFilterConnection.h"
#include "lib/filters/ovkFilterModel.h"
#include "lib/foundation/qzvDates.h"
#include "lib/source/SqlValueLookups.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/ExceptionMessage.h"

#include "lib/selection/MatchControl.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Starts a layout with its sheet section; the tests append groups and fields to it. A single arg
// call fills both %1 of a line, so number and caption agree.
QStringList header(int Sheets = 1)
{
    QStringList lines { QStringLiteral("[sheets]"), QStringLiteral("count=%1").arg(Sheets) };
    for (int n = 1; n <= Sheets; ++n)
        lines << QStringLiteral("sheet%1=Seite %1").arg(n);
    return lines;
}

// One group of one field on one sheet; the field's keys as given.
QString oneField(const QStringList &Keys)
{
    // The field's section comes last, so the given keys fall under [1field1] simply by being
    // appended. Its name is Feld in each such layout, which is why the tests look for Fa01.Feld.
    return (header()
        + QStringList { "[groups]", "count=1", "[group1]", "fields=1", "caption=Betrieb", "owner=1", "[1field1]",
            "name=Feld" }
        + Keys)
        .join(CRLF);
}

// Each test gets its own model, links and form, while the table is shared by the suite. The form
// is made in SetUp, after the base class has prepared the connection.
class Interpreter : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        // The three amounts 1, 1.5 and 2.25 lie below, on and above the limit that the spin field
        // test uses.
        createDatabase("CREATE TABLE t_ort (sid integer, code varchar(20), bez varchar(60), deleted integer,"
                       " betrag numeric(10,2));"
                       "INSERT INTO t_ort VALUES (1, 'KI', 'Kiel', 0, 1), (2, 'HU', 'Husum', 0, 1.5),"
                       " (3, 'HE', 'Heide', 0, 2.25);");
    }
    void SetUp() override
    {
        RequestFixture::SetUp();
        form = std::make_unique<TDynamicForm>();
    }
    void TearDown() override
    {
        // The form goes first, while the model, the links and the connection its controls may
        // still refer to exist.
        form.reset();
        RequestFixture::TearDown();
    }
    // A new interpreter is made for each call, but the model, links and form stay. This lets a
    // second call append to what the first one built. A false result means that nothing was built.
    bool build(const QString &Layout, const QString &Code = QStringLiteral("Fa01"), bool Append = false)
    {
        TIniFilterInterpreter interpreter(&model, &links, form.get(), conn.get());
        return interpreter.interpretIt(Layout, Code, Append);
    }
    // Controls are known by the definition's code and their own name, as in Fa01.Ort. An unknown
    // name gives null here, and several tests rely on that to show that a control does not exist.
    TDynamicControl *control(const QString &Name) const
    {
        return form->DynamicControlList().getControlbyName(Name, false);
    }
    // The rectangle is relative to the parent widget, so fields are measured within their group
    // box and groups within their page.
    static QRect at(const TDynamicControl *Control) { return Control->ControlLink()->geometry(); }

    TFilterModel model { QStringLiteral("newFilter") };
    // The links take the model's address, so the model has to be declared before them.
    TFilterConnection links { &model };
    std::unique_ptr<TDynamicForm> form;
};

// The sheet count decides alone: with 0 the groups are not read at all, and the call returns false
// without an error. A null form leads to the same result even for a complete layout.
TEST_F(Interpreter, ALayoutWithoutSheetsAddsNothingEvenWithGroups)
{
    EXPECT_FALSE(build(QStringLiteral("[sheets]\r\ncount=0\r\n[groups]\r\ncount=1\r\n[group1]\r\nfields=1\r\n"
                                      "[1field1]\r\nname=Ort")));
    EXPECT_EQ(model.GetCount(), 0);
    EXPECT_EQ(form->DynamicControlList().count(), 0);
    EXPECT_EQ(form->PageControl()->count(), 0);
    TIniFilterInterpreter without(&model, &links, nullptr, conn.get());
    EXPECT_FALSE(without.interpretIt(oneField({}), QStringLiteral("Fa01"), false));
}

// Rows in a group start at 16 and move on by 24, giving 16, 40 and 64. A field of kind 9 shows
// nothing but moves the next row by its own linefeed, so Betrag stands at 16 + 30 = 46. The second
// group gives no top and follows below the first.
TEST_F(Interpreter, PositionsOfGroupsLabelsAndInputs)
{
    ASSERT_TRUE(build((header()
        + QStringList { "[groups]", "count=2", "[group1]", "top=0", "height=72", "fields=4", "owner=1", "[1field1]",
            "name=Name", "label=Name", "left=10", "[1field2]", "name=Strasse", "[1field3]", "name=Ort", "label=Ort",
            "match=", "width=150", "[1field4]", "typ=9", "linefeed=30", "[group2]", "fields=2", "owner=1", "[2field1]",
            "typ=9", "linefeed=30", "[2field2]", "typ=3", "name=Betrag", "label=Betrag" })
                          .join(CRLF)));
    EXPECT_EQ(at(control("Fa01.sheet1")).isValid(), true);
    EXPECT_EQ(form->PageControl()->tabText(0), "Seite 1");
    struct Case {
        const char *name;
        QRect rect;
    };
    for (const Case &c : {
             Case { "Fa01.group1", QRect(292, 0, 290, 72) },
             Case { "Fa01.lbl_1field1", QRect(18, 20, 88, 21) }, // label at left + 8, 4 below, up to the input
             Case { "Fa01.Name", QRect(106, 16, 188, 21) }, // input at left + 96
             Case { "Fa01.Strasse", QRect(96, 40, 188, 21) }, // no label, no left
             Case { "Fa01.Ort", QRect(8, 64, 242, 24) }, // a match edit: width + 92, its own caption
             Case { "Fa01.group2", QRect(292, 72, 290, 72) }, // below the group of height 72
             Case { "Fa01.Betrag", QRect(8, 46, 274, 24) }, // after a kind 9 of linefeed 30
         }) {
        const TDynamicControl *found = control(QString::fromLatin1(c.name));
        // This has to be an ASSERT, as the next line dereferences the control.
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(at(found), c.rect) << c.name;
    }
    // The label is a control of its own, named after the field's section and not after the field.
    // The input keeps a link to it.
    EXPECT_EQ(control("Fa01.Name")->LabelLink(), control("Fa01.lbl_1field1")->ControlLink());
    EXPECT_EQ(control("Fa01.lbl_1field1")->getProperty("caption").toString(), "Name");
    EXPECT_EQ(control("Fa01.lbl_1field3"), nullptr) << "a match edit shows its label on its own button";
    // The layout has six fields, and the two of kind 9 make no criterion.
    EXPECT_EQ(model.GetCount(), 4) << "three string criteria and the compare criterion";
}

// The questions are numbered from 0 to the given count, so questions=2 makes three buttons. The
// default is such a number as well and needs no search by name. The kind is accepted as Questions
// and as question.
TEST_F(Interpreter, AQuestionGroupIsOneCaseCriterionWithItsDefaultSelected)
{
    ASSERT_TRUE(build((header()
        + QStringList { "[groups]", "count=2", "[group1]", "kind=Questions", "questions=2", "default=1", "owner=1",
            "width=200", "caption=Status", "[1question0]", "caption=alle", "[1question1]", "caption=offen",
            "name=offen", "value=O", "sql=status = '::VALUE::'", "[1question2]", "caption=erledigt",
            "description=", "[group2]", "kind=question", "questions=0", "owner=1" })
                          .join(CRLF)));
    // The cast gives null both for a missing criterion and for one of another class, so the check
    // below covers the two.
    auto *cases = dynamic_cast<TCaseFilterCriteria *>(model.getFilterbyName("group1", "Fa01"));
    ASSERT_NE(cases, nullptr);
    EXPECT_EQ(model.GetCount(), 1) << "a group of questions 0 has no radios and no criterion";
    ASSERT_EQ(cases->caseCount(), 3);
    EXPECT_EQ(cases->FGroupDescription, "Status");
    EXPECT_EQ(cases->FCases[1].FCIName, "offen");
    // A question without a name takes its section's name, and one without a description takes its
    // caption. A description that is present but blank becomes ".", the sign that keeps it out of
    // the described filters.
    EXPECT_EQ(cases->FCases[0].FCIName, "1question0");
    EXPECT_EQ(cases->FCases[0].FCIDescription, "alle");
    EXPECT_EQ(cases->FCases[2].FCIDescription, ".");
    EXPECT_EQ(cases->FCaseSelection, 1) << "the default selects the second button";
    auto *second = static_cast<QRadioButton *>(control("Fa01.1question1")->ControlLink());
    EXPECT_TRUE(second->isChecked());
    // The width is that of the group, 200, less 8 on each side.
    EXPECT_EQ(at(control("Fa01.1question2")), QRect(8, 64, 184, 18));
    // The layout's SQL already has quotes round ::VALUE::, so the O goes in without another pair.
    EXPECT_EQ(cases->getSqlText(), "status = 'O'");
    // click() acts like the user and sends the signal, so this covers the link from the button to
    // the criterion.
    static_cast<QRadioButton *>(control("Fa01.1question2")->ControlLink())->click();
    EXPECT_EQ(cases->FCaseSelection, 2) << "a click reaches the criterion";
}

// Radio fields exclude each other, so they cannot have a criterion each. The first one makes a
// criterion with the group's name, and the second adds its case to it.
TEST_F(Interpreter, TwoRadioFieldsOfAGroupShareOneCriterion)
{
    ASSERT_TRUE(build((header()
        + QStringList { "[groups]", "count=1", "[group1]", "fields=2", "owner=1", "[1field1]", "typ=7", "name=Ja",
            "caption=Ja", "value=J", "[1field2]", "typ=7", "name=Nein", "caption=Nein", "value=N" })
                          .join(CRLF)));
    ASSERT_EQ(model.GetCount(), 1);
    auto *cases = dynamic_cast<TCaseFilterCriteria *>(model.getFilterCriteria(0));
    ASSERT_NE(cases, nullptr);
    EXPECT_EQ(cases->FFilterName, "group1");
    ASSERT_EQ(cases->caseCount(), 2);
    EXPECT_EQ(cases->FCases[1].FCIValue, "N");
    // The button's number is the index of its case in the shared criterion; a click on Nein
    // therefore selects case 1.
    EXPECT_EQ(static_cast<TDynamicRadioButton *>(control("Fa01.Ja"))->FRadioBtnNo, 0);
    EXPECT_EQ(static_cast<TDynamicRadioButton *>(control("Fa01.Nein"))->FRadioBtnNo, 1);
    static_cast<QRadioButton *>(control("Fa01.Nein")->ControlLink())->click();
    EXPECT_EQ(cases->FCaseSelection, 1);
}

TEST_F(Interpreter, ASecondDefinitionPlacesItsGroupsOnItsOwnSheets)
{
    // The replacement turns the one-sheet layout into one of two sheets, so that the numbers of
    // the second definition cannot match by chance.
    ASSERT_TRUE(build(oneField({}).replace(
        QStringLiteral("count=1\r\nsheet1=Seite 1"), QStringLiteral("count=2\r\nsheet1=Seite 1\r\nsheet2=Seite 2"))));
    // An owner counts from the sheets of its own definition. With two pages already there, owner 1
    // is page index 2 and owner 0 is index 1.
    ASSERT_TRUE(build(
        (header() + QStringList { "[groups]", "count=2", "[group1]", "owner=1", "[group2]", "owner=0" }).join(CRLF),
        QStringLiteral("Fa02"), true));
    TovkPageControl *pages = form->PageControl();
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(control("Fa02.group1")->ControlLink()->parentWidget(), pages->widget(2));
    EXPECT_EQ(control("Fa02.group2")->ControlLink()->parentWidget(), pages->widget(1))
        << "0 names the last page of the definitions before";
    EXPECT_NE(control("Fa01.Feld"), nullptr) << "appending keeps the first definition";

    ASSERT_TRUE(build(oneField({}), QStringLiteral("Fa03"), false));
    // The page control was fetched before this build and is still used here, so clearing has to
    // empty it and not replace it.
    EXPECT_EQ(pages->count(), 1) << "a first definition clears the form";
    EXPECT_EQ(control("Fa01.Feld"), nullptr);
}

// The message gives the page index, which is the owner less one when no pages stand before: owner
// 0 gives -1, and owner 3 gives 2 where only index 0 exists.
TEST_F(Interpreter, AGroupOnNoPageOrANameThatIsNoIdentifierStopsTheBuilding)
{
    const QString noPage = oneField({}).replace(QStringLiteral("owner=1"), QStringLiteral("owner=0"));
    EXPECT_EQ(exceptionMessageOfClass<EovkException>([&] { build(noPage); }),
        "Filterdefinition Fa01, Gruppe group1: keine Seite mit dem Index -1");
    const QString badOwner = oneField({}).replace(QStringLiteral("owner=1"), QStringLiteral("owner=3"));
    EXPECT_EQ(exceptionMessageOfClass<EovkException>([&] { build(badOwner); }),
        "Filterdefinition Fa01, Gruppe group1: keine Seite mit dem Index 2");
    // The code comes from the definition: a place marker in it stays as it is, the index stays the index.
    EXPECT_EQ(exceptionMessageOfClass<EovkException>([&] { build(noPage, QStringLiteral("Fa%1")); }),
        "Filterdefinition Fa%1, Gruppe group1: keine Seite mit dem Index -1");
    const QString message = exceptionMessageOfClass<EovkException>(
        [&] { build(oneField({ "Fieldname=ort; drop table t_ort" }), QStringLiteral("Fa01")); });
    // Only the beginning is compared. It names the definition and the section, so the faulty field
    // can be found; the rest comes from the check of the column name.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Filterdefinition Fa01, Abschnitt 1field1: ")))
        << message.toStdString();
    EXPECT_EQ(model.GetCount(), 0) << "the criterion that failed is not left behind";
    // The same holds for a check box and for the table name, so each kind of criterion has to
    // report its section.
    EXPECT_TRUE(exceptionMessageOfClass<EovkException>([&] {
        build(oneField({ "typ=1", "Tablename=a-b" }));
    }).contains("1field1"));
}

// Art stands before Ort in the layout, so its modifier names a control that is made later. With
// the early switch on it must still take effect by the end of the building.
TEST_F(Interpreter, AnEarlyModifierHidesAFieldBeforeTheDialogShows)
{
    const auto layout = [](const char *early) {
        return (header()
            + QStringList { "[groups]", "count=1", "[group1]", "fields=2", "owner=1", "[1field1]", "name=Art",
                "default=A", QStringLiteral("enable_premature_setproperty=%1").arg(early), "set_property=Ort.visible=0",
                "[1field2]", "name=Ort" })
            .join(CRLF);
    };
    ASSERT_TRUE(build(layout("1")));
    EXPECT_FALSE(control("Fa01.Ort")->Visible());
    // With the switch off the default value alone does not run the modifier, so Ort stays visible
    // until Art changes.
    ASSERT_TRUE(build(layout("0")));
    EXPECT_TRUE(control("Fa01.Ort")->Visible());
    control("Fa01.Art")->setProperty("value", "B");
    EXPECT_FALSE(control("Fa01.Ort")->Visible()) << "a typed change runs the modifier";
}

// A check box normally starts grayed, with no case active. With grayed=0 it starts at case 0 and
// filters from the beginning, unless it is invisible: then it goes back to -1, as the user could
// not see or change that filter.
TEST_F(Interpreter, CheckBoxCasesAndTheirStart)
{
    struct Case {
        QStringList keys;
        int active;
        int fallback;
    };
    for (const Case &c : { Case { {}, -1, -1 }, Case { { "grayed=0" }, 0, 0 }, Case { { "visible=0" }, -1, -1 },
             Case { { "grayed=0", "visible=0" }, -1, -1 } }) {
        ASSERT_TRUE(build(
            oneField(QStringList { "typ=1", "label=Aktiv", "Fieldname=aktiv", "value_1=J", "description_1=nur aktive" }
                + c.keys)));
        auto *cases = dynamic_cast<TCaseFilterCriteria *>(model.getFilterbyName("Feld", "Fa01"));
        ASSERT_NE(cases, nullptr) << c.keys.join(u' ').toStdString();
        EXPECT_EQ(cases->FCaseSelection, c.active) << c.keys.join(u' ').toStdString();
        EXPECT_EQ(cases->FDefaultCase, c.fallback) << c.keys.join(u' ').toStdString();
        // The layout gives a value and a description for case 1 only. Case 0 falls back to the
        // value 0 and to the label as its description.
        EXPECT_EQ(cases->FCases[0].FCIValue, "0");
        EXPECT_EQ(cases->FCases[1].FCIDescription, "nur aktive");
        EXPECT_EQ(cases->FCases[0].FCIDescription, "Aktiv");
        // Each round uses the same names, so clearing the model and the links makes the next
        // lookup find only the criterion of its own round.
        model.clear();
        links.clear();
    }
    ASSERT_TRUE(build((header()
        + QStringList { "[groups]", "count=1", "[group1]", "fields=2", "owner=1", "[1field1]", "typ=1", "name=Aktiv",
            "set_property_1=Grund.enabled=0", "set_property_0=Grund.enabled=1", "[1field2]", "name=Grund" })
                          .join(CRLF)));
    auto *box = static_cast<QCheckBox *>(control("Fa01.Aktiv")->ControlLink());
    // Without grayed=0 the box has the third state, which stands for no filter.
    EXPECT_TRUE(box->isTristate());
    // Each state has its own modifier: set_property_1 locks Grund when the box is checked, and
    // set_property_0 frees it again when it is unchecked.
    box->setCheckState(Qt::Checked);
    EXPECT_FALSE(control("Fa01.Grund")->Enabled());
    box->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(control("Fa01.Grund")->Enabled());
}

TEST_F(Interpreter, ASingleDateFieldFiltersThatDay)
{
    ASSERT_TRUE(build(oneField({ "typ=5", "label=Am", "Fieldname=datum", "singledatemode=1" })));
    auto *dates = dynamic_cast<TDateFilterCriteria *>(model.getFilterbyName("Feld", "Fa01"));
    ASSERT_NE(dates, nullptr);
    EXPECT_TRUE(dates->FSingleDate);
    // The date is set on the control alone. The criterion receives it through the link, and the
    // handler call stands for the user's input.
    control("Fa01.Feld")->setProperty("datefrom", "01.02.2011");
    control("Fa01.Feld")->callHandler();
    // The end is never entered; in this mode it follows from the begin, as 01.02. plus one day.
    // With no table given, the column stands without a prefix.
    EXPECT_EQ(dates->getSqlText(), " ( datum >= '01.02.2011' ) AND ( datum < '02.02.2011' ) ");
}

// The keys of the kinds, each read from one field and seen on its control or its criterion.
TEST_F(Interpreter, TheKeysOfEachKind)
{
    // Has to be set before the loop, as the default ::GloUser:: is resolved while the field is
    // built.
    setGlo("GloUser", QStringLiteral("MUELLER"));
    struct Case {
        const char *what;
        QStringList keys;
        // The criterion is null for kinds that do not filter, so a check must not use it without
        // knowing its kind.
        std::function<void(TDynamicControl *, TFilterCriteria *)> check;
    };
    const auto strings = [](TFilterCriteria *c) { return dynamic_cast<TStringFilterCriteria *>(c); };
    // Two rows read the initial value from the table, both with default=3. The lookup searches sid
    // for 3 and takes bez, giving Heide. The select has its own condition on sid 2 and gives
    // Husum, so it overrides the default.
    const QList<Case> cases {
        { "hint, enabled, empty_Mess", { "hint=Bitte eingeben", "enabled=0", "empty_Mess=Der Ort fehlt." },
            [](TDynamicControl *c, TFilterCriteria *) {
                EXPECT_EQ(c->Hint(), "Bitte eingeben");
                EXPECT_FALSE(c->Enabled());
                EXPECT_EQ(c->InputRequiredMessage, "Der Ort fehlt.");
            } },
        { "a blank hint is no hint", { "hint= " },
            [](TDynamicControl *c, TFilterCriteria *) { EXPECT_EQ(c->Hint(), ""); } },
        { "SET_UPPER, USE_LIKE, visible, description",
            { "SET_UPPER=0", "USE_LIKE=$0", "visible=0", "label=Ort", "description=Wohnort" },
            [](TDynamicControl *c, TFilterCriteria *f) {
                // SET_UPPER and the criterion's flag run in opposite directions: 0 there means
                // case-sensitive here. The written $0 is read as zero too.
                EXPECT_TRUE(f->FCaseSensitive);
                EXPECT_FALSE(f->FUseLikeStatement);
                // An invisible field is also taken out of the described filters.
                EXPECT_FALSE(f->FDescriptionActive);
                EXPECT_FALSE(c->Visible());
                EXPECT_EQ(f->FFilterDescription, "Wohnort");
                EXPECT_EQ(f->FGroupDescription, "Betrieb");
                EXPECT_EQ(f->FFilterGroupName, "Fa01");
            } },
        { "a blank description", { "label=Ort", "description=" },
            [](TDynamicControl *, TFilterCriteria *f) { EXPECT_EQ(f->FFilterDescription, "."); } },
        { "a missing description takes the label", { "label=Ort" },
            [](TDynamicControl *, TFilterCriteria *f) { EXPECT_EQ(f->FFilterDescription, "Ort"); } },
        { "sql over numbered keys, Fieldname, Tablename",
            { "sql=", "sql#1=ort = ::VALUE::", "sql#2=or 1 = 0", "Fieldname=ort", "Tablename=d0101" },
            [strings](TDynamicControl *, TFilterCriteria *f) {
                // The numbered keys are joined in their order, each closed with a line break, so
                // the last line has one as well. This keeps the line structure on which the
                // dropping of optional lines depends.
                EXPECT_EQ(strings(f)->FSqlText, "ort = ::VALUE::\r\nor 1 = 0\r\n");
                EXPECT_EQ(f->FFilterField, "ort");
                EXPECT_EQ(f->FFilterTable, "d0101");
            } },
        { "default with a global placeholder", { "default=::GloUser::" },
            [strings](TDynamicControl *c, TFilterCriteria *f) {
                EXPECT_EQ(c->getProperty("value").toString(), "MUELLER");
                EXPECT_EQ(strings(f)->FValue, "MUELLER") << "the initial value reaches the criterion";
            } },
        { "default looked up", { "default=3", "default_matchd=t_ort;;sid;bez" },
            [](TDynamicControl *c, TFilterCriteria *) { EXPECT_EQ(c->getProperty("value").toString(), "Heide"); } },
        { "default selected",
            { "default=3", "default_select=select bez from t_ort where sid = 2", "default_selectfield=bez" },
            [](TDynamicControl *c, TFilterCriteria *) { EXPECT_EQ(c->getProperty("value").toString(), "Husum"); } },
        { "passwordchar", { "passwordchar=*", "label=Kennwort" },
            [strings](TDynamicControl *c, TFilterCriteria *f) {
                EXPECT_TRUE(static_cast<TDynamicEdit *>(c)->isPassword());
                c->setProperty("value", "geheim");
                // Masking concerns only the display and the description; the criterion receives
                // the text as typed.
                EXPECT_EQ(strings(f)->FValue, "geheim");
                EXPECT_EQ(f->getDescription(), "") << "a masked input stays out of the description";
            } },
        { "editmask", { "editmask=00000" },
            [](TDynamicControl *c, TFilterCriteria *) { EXPECT_NE(dynamic_cast<TDynamicMaskEdit *>(c), nullptr); } },
        { "compare frame with operator and limits", { "typ=3", "operator=>=", "minvalue=1,5", "maxvalue=10" },
            [](TDynamicControl *c, TFilterCriteria *f) {
                // The first equals sign ends the key, so operator=>= gives >=. The limits are read
                // with a decimal comma, which makes 1,5 into 1.5.
                auto *frame = static_cast<TDynamicCompareEditFrame *>(c);
                EXPECT_DOUBLE_EQ(frame->MinValue(), 1.5);
                EXPECT_DOUBLE_EQ(frame->MaxValue(), 10);
                EXPECT_EQ(static_cast<TCompareFilterCriteria *>(f)->FOperator, ">=");
            } },
        { "spin edit starts its criterion at minvalue", { "typ=6", "minvalue=2", "maxvalue=9" },
            [strings](TDynamicControl *c, TFilterCriteria *f) {
                EXPECT_DOUBLE_EQ(static_cast<TDynamicSpinEdit *>(c)->MaxValue(), 9);
                // A spin edit is linked to a string criterion, unlike the compare frame of kind 3,
                // and its lower limit is already the filter value before any input.
                EXPECT_EQ(strings(f)->FValue, "2");
            } },
        { "match keys",
            { "match=", "match_disableeditor=1", "match_acceptNoMatch=0", "matchd=t_ort;;sid;code",
                "match_filter=kreis = '::Fa01.Kreis::'", "SQL_Match=ort_sid = ::VALUE::", "match_ForceDialog=0" },
            [strings](TDynamicControl *c, TFilterCriteria *f) {
                auto *edit = static_cast<TDynamicMatchEdit *>(c);
                EXPECT_FALSE(edit->EditEnabled());
                EXPECT_FALSE(edit->AcceptNoMatch());
                EXPECT_EQ(edit->MatchDef(), "t_ort;;sid;code");
                // The filter for the match keeps its placeholder as written, so nothing has been
                // filled in at this point.
                EXPECT_EQ(edit->MatchFilterSql, "kreis = '::Fa01.Kreis::'");
                EXPECT_FALSE(edit->matchControl()->ForceDialog);
                // SQL_Match becomes the alternative SQL and leaves the field's normal condition as
                // it is.
                EXPECT_EQ(strings(f)->FAltSqlText, "ort_sid = ::VALUE::");
            } },
        { "a multi-select match accepts no unmatched text", { "match=", "match_multi=ort_sid = ::VALUE::" },
            [](TDynamicControl *c, TFilterCriteria *) {
                // match_acceptNoMatch is not given here, so the refusal follows from match_multi
                // alone.
                EXPECT_FALSE(static_cast<TDynamicMatchEdit *>(c)->AcceptNoMatch());
            } },
        { "text panel", { "typ=8", "label=Hinweis", "fontstyles=Bold, italic", "color=clYellow" },
            [](TDynamicControl *c, TFilterCriteria *f) {
                // A text panel makes a control but no criterion. Its font styles are read from a
                // list in which case and blanks do not matter.
                EXPECT_EQ(f, nullptr);
                EXPECT_TRUE(c->ControlLink()->font().bold());
                EXPECT_TRUE(c->ControlLink()->font().italic());
                EXPECT_FALSE(c->ControlLink()->font().underline());
                EXPECT_EQ(c->getProperty("caption").toString(), "Hinweis");
            } },
    };
    for (const Case &c : cases) {
        // Names the row in a failure message, since the line reported lies in a lambda and the
        // loop gives no other hint.
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(build(oneField(c.keys)));
        TDynamicControl *made = control("Fa01.Feld");
        ASSERT_NE(made, nullptr);
        TFilterCriteria *criteria = model.getFilterbyName("Feld", "Fa01");
        c.check(made, criteria);
        // Shows that the lookups for the initial values ran without an error from the database.
        EXPECT_TRUE(sqlErrors.isEmpty());
        model.clear();
        links.clear();
    }
}

// The definition writes minvalue with a decimal comma; the criterion starts with the number as the spin edit
// gives its value, so that the condition runs before the clerk enters one.
TEST_F(Interpreter, ASpinFieldsMinvalueWithADecimalCommaStartsARunnableCondition)
{
    // Nothing is entered after the building, so the condition rests on the starting value alone.
    // Left as 1,5 it would not be a number to the database; as 1.5 it selects the amounts 1.5 and
    // 2.25.
    ASSERT_TRUE(build(oneField({ "typ=6", "minvalue=1,5", "maxvalue=100", "sql=t.betrag >= ::Feld.value::" })));
    QVariant ids;
    // The table gets the alias t because the layout's SQL names its column as t.betrag.
    GetSqlValueEx(conn.get(), nullptr,
        QStringLiteral("SELECT string_agg(CAST(sid AS text), ',' ORDER BY sid) FROM t_ort t WHERE ")
            + model.getCompleteSqltext(),
        ids, QString());
    EXPECT_EQ(ids.toString(), "2,3") << model.getCompleteSqltext().toStdString();
}

} // namespace

namespace {

// The reverse direction of the links: each control shows its criterion's state.
TEST_F(Interpreter, TheLinksCopyCriteriaBackIntoTheControls)
{
    // Aktiv carries grayed=0 and so starts at case 0. The later value 1 can therefore only come
    // from the criterion.
    ASSERT_TRUE(build((header()
        + QStringList { "[groups]", "count=1", "[group1]", "fields=4", "owner=1", "[1field1]", "name=Name", "[1field2]",
            "typ=3", "name=Anzahl", "[1field3]", "typ=5", "name=Datum", "[1field4]", "typ=1", "name=Aktiv",
            "grayed=0" })
                          .join(CRLF)));
    // The criteria are changed directly, without any control taking part, so the controls still
    // show their old state until syncControls runs.
    static_cast<TStringFilterCriteria *>(model.getFilterbyName("Name", "Fa01"))->FValue = QStringLiteral("O'Brien");
    auto *compare = static_cast<TCompareFilterCriteria *>(model.getFilterbyName("Anzahl", "Fa01"));
    compare->FValue = QStringLiteral("2.5");
    compare->FOperator = QStringLiteral("<>");
    static_cast<TDateFilterCriteria *>(model.getFilterbyName("Datum", "Fa01"))->FValueDateBegin
        = StrToDateDE(QStringLiteral("01.02.2011"));
    static_cast<TCaseFilterCriteria *>(model.getFilterbyName("Aktiv", "Fa01"))->setActiveCase(1);
    // One call covers the four kinds of field. The compare field has to bring over two things, its
    // number and its operator.
    links.syncControls();
    EXPECT_EQ(control("Fa01.Name")->getProperty("value").toString(), "O'Brien");
    EXPECT_EQ(control("Fa01.Anzahl")->getProperty("value").toString(), "2.5");
    EXPECT_EQ(control("Fa01.Anzahl")->getProperty("compareoperator").toString(), "<>");
    EXPECT_EQ(control("Fa01.Datum")->getProperty("datefrom").toString(), "01.02.2011");
    EXPECT_EQ(control("Fa01.Datum")->getProperty("dateto").toString(), "") << "an end not set stays empty";
    EXPECT_EQ(control("Fa01.Aktiv")->getProperty("value").toInt(), 1);
}

} // namespace
