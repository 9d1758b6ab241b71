/*
 * Turns the INI-style layout text of a filter definition into controls on the form, criteria in
 * the model and links between the two. interpretIt makes one Run per text, which adds the sheets,
 * then places the groups on them with their questions and fields, and at last executes the
 * modifiers marked as early. Each field goes through buildField, which resets the members
 * describing the current field, lets buildKind fill them, and finishes the criterion before the
 * control, because a default value reaches the criterion through the link. Controls go into the
 * form's list as soon as they exist; a field's criterion is held by the Run until the model takes
 * it.
 */
#include "lib/filters/ovkIniFilterInterpreter.h"

#include "lib/controls/ovkLabel.h"
#include "lib/controls/ovkPageControl.h"
#include "lib/filters/DynamicMatchEdit.h"
#include "lib/filters/FilterLayout.h"
#include "lib/filters/FilterLookupText.h"
#include "lib/filters/FilterValueReader.h"
#include "lib/filters/ovkDynamicForm.h"
#include "lib/filters/ovkFilterConnection.h"
#include "lib/filters/ovkFilterModel.h"
#include "lib/macros/SqlMacroExpander.h"
#include "lib/source/SqlValueLookups.h"
#include "platform/core/Exception.h"

#include <QRegularExpression>

namespace {

QString expandGlobals(const QString &text)
{
    QString expanded = text;
    return strReplaceGloVar(expanded, false, nullptr, false, true, false, false);
}

QStringList commandLines(const QString &text)
{
    // "\r\n" comes first so that a Windows line break counts once: "a\r\nb" gives two lines, not
    // three. Empty lines are kept, since finishControl pairs commands and conditions by their line
    // index.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}

// The styles named in a definition ("bold", "italic", ...) as the panel takes them.
QString panelFontStyles(const QString &text)
{
    // "italic, bold" gives "fsBold,fsItalic": the order is that of the array, and the text is only
    // searched for the words, so its separators do not matter.
    QStringList styles;
    for (const char *style : { "Bold", "Italic", "Underline", "StrikeOut" }) {
        if (text.contains(QLatin1String(style), Qt::CaseInsensitive))
            styles << QStringLiteral("fs") + QLatin1String(style);
    }
    return styles.join(u',');
}

} // namespace

// --- TCaseFilterList ---------------------------------------------------------------------------------------------

TCaseFilterListInfo *TCaseFilterList::addCaseFilter(TCaseFilterCriteria *casefilter, int groupid)
{
    // Gives null without adding anything when the criterion is missing or the group number is
    // negative. The returned entry keeps its address while the list grows, because each entry is
    // allocated on its own.
    if (!casefilter || groupid < 0)
        return nullptr;
    auto info = std::make_unique<TCaseFilterListInfo>();
    info->CaseFilter = casefilter;
    info->GroupID = groupid;
    FItems.push_back(std::move(info));
    return FItems.back().get();
}

TCaseFilterListInfo *TCaseFilterList::getInfoItem(int groupid) const
{
    // Searched from the back, so the entry added last wins if a group was registered twice.
    for (auto item = FItems.rbegin(); item != FItems.rend(); ++item) {
        if ((*item)->GroupID == groupid)
            return item->get();
    }
    return nullptr;
}

TCaseFilterCriteria *TCaseFilterList::getCaseFilter(int groupid) const
{
    const TCaseFilterListInfo *info = getInfoItem(groupid);
    return info ? info->CaseFilter : nullptr;
}

// --- One run over a layout text ----------------------------------------------------------------------------------

class TIniFilterInterpreter::Run {
public:
    // One Run serves one layout text. Page offset, radio groups and early controls start empty
    // with it, so nothing carries over from one definition to the next. Owner is kept as a
    // reference and must outlive the Run.
    Run(const TIniFilterInterpreter &Owner, const QString &IniString, const QString &Code)
        : o(Owner)
        , ini(IniString)
        , code(Code)
        , form(Owner.FDynamicForm)
    {
    }

    // To be called in this order: groups need the pages that the sheets create, and the early
    // modifiers need the controls of all groups.
    bool buildSheets();
    void buildGroups();
    void runEarlyModifiers();

private:
    void buildGroup(int Number, const TFilterGroupLayout &Group);
    void buildQuestions(const TFilterGroupLayout &Group, QWidget *Box, const QString &Caption);
    void buildField(int Group, const QString &Section, QWidget *Box, const QString &Caption, int &RunningTop);
    // The control and the criterion of a field's kind; either may stay null.
    void buildKind(int Group, const QString &Section, const TFilterFieldLayout &Layout, QWidget *Box);
    void buildCheckBox(const QString &Section, const TFilterFieldLayout &Layout, QWidget *Box);
    void buildMatchEdit(const QString &Section, const TFilterFieldLayout &Layout, QWidget *Box);
    void buildRadio(int Group, const QString &Section, const TFilterFieldLayout &Layout, QWidget *Box);
    void buildPanel(const QString &Section, const TFilterFieldLayout &Layout, QWidget *Box);
    void buildLabel(const QString &Section, const TFilterFieldLayout &Layout, QWidget *Box);
    void finishCriteria(const QString &Section, const QString &GroupCaption);
    void finishControl(const QString &Section);
    QString initialValue(const QString &Section) const;

    // The control named Name of this definition, kept in the form's list.
    template <class Kind, class... Args> Kind *add(Args &&...args)
    {
        // The control is registered right after its construction, so if a later part of the
        // definition raises an exception, the form's list still knows it.
        auto *control = new Kind(std::forward<Args>(args)..., form);
        form->DynamicControlList().addDynamicControl(control);
        return control;
    }
    // Keeps equal names in different definitions apart: the field "name" of code "F1" becomes
    // "F1.name". Modifier commands get the same prefix, so they address controls of their own
    // definition.
    QString qualified(const QString &Name) const { return code + u'.' + Name; }
    // The criterion's name; its control's name has the code in front.
    QString fieldName(const QString &Section) const { return ini.readSingle(Section, QStringLiteral("name"), Section); }
    // A criterion made by Make; a column or table that is no identifier names the definition and the field.
    template <class Make> auto guarded(const QString &Section, Make &&make)
    {
        try {
            auto *made = make();
            // From here until addToModel an exception frees the criterion together with the Run.
            owned.reset(made);
            return made;
        } catch (const EovkException &e) {
            // Raised again with code and section in front, because the original message alone does
            // not tell which field of which definition is wrong. Exceptions of other types pass
            // through unchanged.
            throw EovkException(
                QStringLiteral("Filterdefinition %1, Abschnitt %2: %3").arg(code, Section, e.message()));
        }
    }
    template <class Kind> Kind *newCriteria(const QString &Section, const QString &Name)
    {
        return guarded(Section, [&] {
            return new Kind(Name, ini.readText(Section, QStringLiteral("Fieldname")),
                ini.readText(Section, QStringLiteral("Tablename")));
        });
    }
    void link(TFilterCriteria *Criteria, TDynamicControl *Control)
    {
        o.FFilterConnection->addFilterControlLink(Criteria, Control);
        // The handler captures the connection and not the Run: it is called while the dialog is
        // open, when the Run is long gone.
        TFilterConnection *connection = o.FFilterConnection;
        Control->CustomEventHandler
            = [connection](TDynamicControl *sender) { connection->syncFilterCriterias(sender); };
    }
    void addToModel(TFilterCriteria *Criteria)
    {
        // Released before the model gets it, so that it is not deleted twice.
        if (owned.get() == Criteria)
            owned.release();
        o.FFilterModel->addFilterCriteria(Criteria);
    }

    const TIniFilterInterpreter &o;
    TFilterValueReader ini;
    QString code;
    TDynamicForm *form;
    // Number of pages that were there before this definition added its own.
    int pagesBefore = 0;
    // The criterion shared by the radio fields of a group, found by group number.
    TCaseFilterList caseFilters;
    // Controls whose modifiers run once at the end of the build, in the order they were built.
    std::vector<TDynamicControl *> early;

    // The field being built.
    bool createCriteria = true;
    // A panel sets only the control and an unknown type sets neither; buildField then skips the
    // finishing steps concerned.
    TDynamicControl *control = nullptr;
    TFilterCriteria *criteria = nullptr;
    // A new criterion until the model takes it.
    std::unique_ptr<TFilterCriteria> owned;
};

bool TIniFilterInterpreter::Run::buildSheets()
{
    const int count = ini.readInteger(QStringLiteral("sheets"), QStringLiteral("count"), 0);
    // Without sheets there is nowhere to put groups, so interpretIt stops here and reports false.
    if (count <= 0)
        return false;
    TovkPageControl *pages = form->PageControl();
    // Must be read before the loop adds sheets, otherwise the groups of an appended definition
    // would be placed on the wrong pages.
    pagesBefore = pages->count();
    for (int n = 1; n <= count; ++n) {
        // "sheet1", "sheet2" and so on serve both as the key of the caption and as the control's
        // name behind the code.
        const QString sheet = QStringLiteral("sheet%1").arg(n);
        auto *tab = add<TDynamicTabSheet>(pages, qualified(sheet), ini.readText(QStringLiteral("sheets"), sheet));
        tab->TabGroupName = o.FFilterModel->FFilterModelName;
    }
    return true;
}

void TIniFilterInterpreter::Run::buildGroups()
{
    const int count = ini.readInteger(QStringLiteral("groups"), QStringLiteral("count"), 0);
    int previousBottom = 0;
    for (int g = 1; g <= count; ++g) {
        const TFilterGroupLayout group = readGroupLayout(ini, g, previousBottom);
        // The bottom edge is handed to the next group's layout: a box at top 10 with height 100
        // passes on 110. The groups therefore have to be read in ascending order.
        previousBottom = group.box.top + group.box.height;
        buildGroup(g, group);
    }
}

void TIniFilterInterpreter::Run::buildGroup(int Number, const TFilterGroupLayout &Group)
{
    const QString &s = Group.section;
    const QString caption = ini.readText(s, QStringLiteral("caption"));
    const int owner = ini.readInteger(s, QStringLiteral("owner"), 0);
    // A group's owner counts from 1 within its own definition, the page index from 0 over all of
    // them. With two earlier pages, owner 1 gives 1 + 2 - 1 = 2, the first page of this
    // definition.
    const int page = owner + pagesBefore - 1;
    TovkPageControl *pages = form->PageControl();
    if (page < 0 || page >= pages->count())
        throw EovkException(QStringLiteral("Filterdefinition %1, Gruppe %2: keine Seite mit dem Index %3")
                                .arg(code, s, QString::number(page)));
    auto *box
        = add<TDynamicGroupBox>(pages->widget(page), qualified(ini.readSingle(s, QStringLiteral("name"), s)), caption);
    box->setGeometry(Group.box.left, Group.box.top, Group.box.width, Group.box.height);
    box->setVisible(ini.readBoolean(s, QStringLiteral("visible"), true));
    // Questions and fields are placed on the widget behind the box, not on the dynamic control
    // itself.
    QWidget *boxWidget = box->ControlLink();
    if (!Group.questionSections.isEmpty())
        buildQuestions(Group, boxWidget, caption);
    // Shared by all fields of the group: each buildField call moves it to its layout's nextTop, so
    // the fields have to be built in the order of their numbers.
    int runningTop = FirstFieldTop;
    for (int f = 1; f <= Group.fields; ++f) {
        const QString field = QStringLiteral("%1field%2").arg(Number).arg(f);
        // Gaps in the numbering are allowed. If "2field3" is missing, it is skipped, the running
        // top stays, and "2field4" follows.
        if (ini.hasSection(field))
            buildField(Number, field, boxWidget, caption, runningTop);
    }
}

void TIniFilterInterpreter::Run::buildQuestions(const TFilterGroupLayout &Group, QWidget *Box, const QString &Caption)
{
    // All questions of a group are cases of this one criterion. The model takes it at once, before
    // anything can fail, so it does not go through owned like the criteria of fields.
    auto *cases = new TCaseFilterCriteria(Group.section, QString(), QString(), true, true);
    o.FFilterModel->addFilterCriteria(cases);
    cases->FFilterGroupName = code;
    cases->FGroupDescription = Caption;
    const int selected = ini.readInteger(Group.section, QStringLiteral("default"), 0);
    for (int q = 0; q < Group.questionSections.size(); ++q) {
        const QString &s = Group.questionSections.at(q);
        // The number returned here ties the radio button to its case; the same number is compared
        // with the group's default below.
        const int caseNo = cases->addCase(ini.readSingle(s, QStringLiteral("name"), s),
            ini.readText(s, QStringLiteral("value"), QStringLiteral("1")), ini.readText(s, QStringLiteral("sql")),
            getFilterDescription(s, ini));
        auto *radio = add<TDynamicRadioButton>(Box, qualified(s), ini.readText(s, QStringLiteral("caption")), caseNo);
        const TFilterRect r = questionRect(q, Group.box.width);
        radio->setGeometry(r.left, r.top, r.width, r.height);
        link(cases, radio);
        // Ticked after link(), so the handler is already in place and the preselected case reaches
        // the criterion.
        if (caseNo == selected)
            radio->setProperty(QStringLiteral("value"), QStringLiteral("1"));
        radio->setVisible(ini.readBoolean(s, QStringLiteral("visible"), true));
    }
}

void TIniFilterInterpreter::Run::buildField(
    int Group, const QString &Section, QWidget *Box, const QString &Caption, int &RunningTop)
{
    // The per-field members are reset first. Otherwise a panel following a check box would find
    // the check box's criterion still set and finish it a second time.
    createCriteria = true;
    control = nullptr;
    criteria = nullptr;
    owned.reset();
    const TFilterFieldLayout layout = readFieldLayout(ini, Section, RunningTop);
    buildKind(Group, Section, layout, Box);
    // A match edit got its label text in its constructor, so a separate label would show it twice.
    if (layout.hasLabel && control && !dynamic_cast<TDynamicMatchEdit *>(control))
        buildLabel(Section, layout, Box);
    // The criterion comes first because it sets up the link. finishControl writes the default
    // value and calls the handler, which would have no effect on the criterion without that link.
    if (criteria)
        finishCriteria(Section, Caption);
    if (control)
        finishControl(Section);
    // Advanced even when the type was unknown and nothing was built.
    RunningTop = layout.nextTop;
}

void TIniFilterInterpreter::Run::buildKind(
    int Group, const QString &Section, const TFilterFieldLayout &Layout, QWidget *Box)
{
    const QString name = fieldName(Section);
    const QString label = ini.readSingle(Section, QStringLiteral("label"));
    const QString sql = ini.readText(Section, QStringLiteral("sql"));
    const TFilterRect &r = Layout.input;
    switch (Layout.typ) {
    case 1:
        buildCheckBox(Section, Layout, Box);
        return;
    case 2:
    case 4:
        // Types 2 and 4 are built alike, and the keys present decide the control: "match" makes a
        // match edit and goes before the masks, either mask key makes a mask edit, and without
        // them it is a plain edit.
        if (ini.hasKey(Section, QStringLiteral("match"))) {
            buildMatchEdit(Section, Layout, Box);
            return;
        }
        if (ini.hasKey(Section, QStringLiteral("editmask")) || ini.hasKey(Section, QStringLiteral("editmask_matchd")))
            control = add<TDynamicMaskEdit>(Box, qualified(name), ini.readText(Section, QStringLiteral("editmask")),
                ini.readText(Section, QStringLiteral("editmask_matchd")), o.FConnection);
        else
            control = add<TDynamicEdit>(Box, qualified(name), ini.readText(Section, QStringLiteral("passwordchar")));
        control->setGeometry(r.left, r.top, r.width, r.height);
        criteria = newCriteria<TStringFilterCriteria>(Section, name);
        static_cast<TStringFilterCriteria *>(criteria)->FSqlText = sql;
        return;
    case 3: {
        auto *compare = add<TDynamicCompareEditFrame>(Box, qualified(name), label);
        compare->setGeometry(r.left, r.top, r.width, r.height);
        // A limit missing in the definition is passed on as 0.
        compare->setMinValue(ini.readDecimal(Section, QStringLiteral("minvalue"), 0));
        compare->setMaxValue(ini.readDecimal(Section, QStringLiteral("maxvalue"), 0));
        control = compare;
        criteria = newCriteria<TCompareFilterCriteria>(Section, name);
        static_cast<TCompareFilterCriteria *>(criteria)->FSqlText = sql;
        return;
    }
    case 5: {
        const bool single = ini.readBoolean(Section, QStringLiteral("singledatemode"), false);
        control = add<TDynamicDateEditFrame>(Box, qualified(name), label, single);
        control->setGeometry(r.left, r.top, r.width, r.height);
        auto *dates = newCriteria<TDateFilterCriteria>(Section, name);
        dates->FSqlText = sql;
        // One date filters that day, not from it on.
        dates->FSingleDate = single;
        criteria = dates;
        return;
    }
    case 6: {
        auto *spin = add<TDynamicSpinEdit>(Box, qualified(name));
        spin->setGeometry(r.left, r.top, r.width, r.height);
        spin->setMinValue(ini.readDecimal(Section, QStringLiteral("minvalue"), 0));
        spin->setMaxValue(ini.readDecimal(Section, QStringLiteral("maxvalue"), 0));
        control = spin;
        auto *strings = newCriteria<TStringFilterCriteria>(Section, name);
        strings->FSqlText = sql;
        // As the spin edit gives its value: a decimal point, never the comma the definition is written with.
        strings->FValue = ini.readSingle(Section, QStringLiteral("minvalue")).replace(u',', u'.');
        // A minvalue of "1,5" starts both FValue and the value list as "1.5", before a default or
        // a change of the control replaces them.
        strings->setValues(strings->FValue, QStringLiteral(";"));
        criteria = strings;
        return;
    }
    case 7:
        buildRadio(Group, Section, Layout, Box);
        return;
    case 8:
        buildPanel(Section, Layout, Box);
        return;
    default:
        return;
    }
}

void TIniFilterInterpreter::Run::buildCheckBox(const QString &Section, const TFilterFieldLayout &Layout, QWidget *Box)
{
    const QString name = fieldName(Section);
    // Without the key the box has three states; only a number other than 1 makes it a plain
    // two-state box.
    const bool grayed = ini.readInteger(Section, QStringLiteral("grayed"), 1) == 1;
    auto *box = add<TDynamicCheckBox>(Box, qualified(name), ini.readSingle(Section, QStringLiteral("label")), grayed);
    const TFilterRect &r = Layout.input;
    box->setGeometry(r.left, r.top, r.width, r.height);
    const struct {
        const char *key;
        const char *condition;
    } commands[] = { { "set_property_0", "=0" }, { "set_property_1", "=1" }, { "set_property_n", "=-1" } };
    for (const auto &command : commands) {
        // Each line becomes a modifier of its own, registered with this box and the condition of
        // its key: a line under "set_property_1" gets "=1". Blank lines are dropped.
        for (const QString &line : commandLines(ini.readText(Section, QLatin1String(command.key)))) {
            if (!line.trimmed().isEmpty())
                box->addPropertyModifier(qualified(line), form, o.FConnection, box, QLatin1String(command.condition));
        }
    }
    control = box;
    // Created directly and not by newCriteria, because the case criterion's constructor takes two
    // more flags; guarded still adds code and section to an error.
    auto *cases = guarded(Section, [&] {
        return new TCaseFilterCriteria(name, ini.readSingle(Section, QStringLiteral("Fieldname")),
            ini.readSingle(Section, QStringLiteral("Tablename")), true, false);
    });
    cases->FValueNoCase = ini.readText(Section, QStringLiteral("value_N"));
    const QString description = getFilterDescription(Section, ini);
    // Case 0 is the cleared box, case 1 the ticked one. Without "value_1" the case's value is "1",
    // and a blank "description_1" falls back to the description of the field.
    for (int c = 0; c <= 1; ++c) {
        const QString own = ini.readText(Section, QStringLiteral("description_%1").arg(c));
        cases->addCase(name, ini.readText(Section, QStringLiteral("value_%1").arg(c), QString::number(c)),
            ini.readText(Section, QStringLiteral("SQL_%1").arg(c)), own.trimmed().isEmpty() ? description : own);
    }
    // A visible box starts at -1 when it has a grayed state and at 0 otherwise, and that start is
    // also its default case. For a hidden box the criterion keeps the values it was constructed
    // with.
    if (ini.readInteger(Section, QStringLiteral("visible"), 1) == 1) {
        cases->FCaseSelection = grayed ? -1 : 0;
        cases->FDefaultCase = cases->FCaseSelection;
    }
    criteria = cases;
}

void TIniFilterInterpreter::Run::buildMatchEdit(const QString &Section, const TFilterFieldLayout &Layout, QWidget *Box)
{
    const QString name = fieldName(Section);
    const QString multi = ini.readText(Section, QStringLiteral("match_multi"));
    auto *edit = add<TDynamicMatchEdit>(Box, qualified(name), ini.readSingle(Section, QStringLiteral("label")),
        ini.readText(Section, QStringLiteral("match")), o.FConnection, multi,
        ini.readBoolean(Section, QStringLiteral("match_ForceDialog"), true),
        ini.readBoolean(Section, QStringLiteral("match_allselectable"), true),
        ini.readSingle(Section, QStringLiteral("match_FilterDialog")));
    const TFilterRect &r = Layout.input;
    edit->setGeometry(r.left, r.top, r.width, r.height);
    edit->setEditEnabled(!ini.readBoolean(Section, QStringLiteral("match_disableeditor"), false));
    edit->setMatchDef(ini.readText(Section, QStringLiteral("matchd")));
    // As soon as "match_multi" has a text, entries without a match are not accepted, whatever the
    // definition says.
    edit->setAcceptNoMatch(
        ini.readBoolean(Section, QStringLiteral("match_acceptNoMatch"), true) && multi.trimmed().isEmpty());
    edit->MatchFilterSql = ini.readText(Section, QStringLiteral("match_filter"));
    edit->FilterModel = o.FFilterModel;
    control = edit;
    auto *strings = newCriteria<TStringFilterCriteria>(Section, name);
    strings->FSqlText = ini.readText(Section, QStringLiteral("sql"));
    // syncMatch switches to this SQL once a record is picked, but only if the text is not empty;
    // typed text without a pick uses FSqlText.
    strings->FAltSqlText = ini.readText(Section, QStringLiteral("SQL_Match"));
    criteria = strings;
}

void TIniFilterInterpreter::Run::buildRadio(
    int Group, const QString &Section, const TFilterFieldLayout &Layout, QWidget *Box)
{
    // The first radio button of a group creates the criterion and the later ones add their cases
    // to it. For those createCriteria is cleared, so that finishCriteria does not give the same
    // criterion to the model again.
    TCaseFilterListInfo *info = caseFilters.getInfoItem(Group);
    if (!info) {
        auto *cases = new TCaseFilterCriteria(QStringLiteral("group%1").arg(Group), QString(), QString(), true, true);
        owned.reset(cases);
        info = caseFilters.addCaseFilter(cases, Group);
    } else {
        createCriteria = false;
    }
    const QString name = ini.readSingle(Section, QStringLiteral("name"), Section);
    // Count numbers the buttons in step with the addCase call below. Both must happen exactly once
    // per button, or a button would select the case of another.
    auto *radio = add<TDynamicRadioButton>(
        Box, qualified(name), ini.readText(Section, QStringLiteral("caption")), info->Count++);
    const TFilterRect &r = Layout.input;
    radio->setGeometry(r.left, r.top, r.width, r.height);
    info->CaseFilter->addCase(name, ini.readText(Section, QStringLiteral("value"), QStringLiteral("1")),
        ini.readText(Section, QStringLiteral("sql")), getFilterDescription(Section, ini));
    control = radio;
    // Set for later buttons too, so that each one gets its own link to the shared criterion.
    criteria = info->CaseFilter;
}

void TIniFilterInterpreter::Run::buildPanel(const QString &Section, const TFilterFieldLayout &Layout, QWidget *Box)
{
    auto *panel
        = add<TDynamicPanel>(Box, qualified(fieldName(Section)), ini.readSingle(Section, QStringLiteral("label")));
    const TFilterRect &r = Layout.input;
    panel->setGeometry(r.left, r.top, r.width, r.height);
    panel->setFontStyles(panelFontStyles(ini.readText(Section, QStringLiteral("fontstyles"))));
    const auto colour = [&](const char *key, const char *fallback) {
        // A missing or blank colour falls back to the name of the system colour.
        const QString value = ini.readText(Section, QLatin1String(key)).trimmed();
        return value.isEmpty() ? QString::fromLatin1(fallback) : value;
    };
    panel->setColors(colour("fontcolor", "clWindowText"), colour("color", "clBtnFace"));
    // No criterion is set, so a panel never adds a condition; finishControl still applies its
    // visibility, hint and modifiers.
    control = panel;
}

void TIniFilterInterpreter::Run::buildLabel(const QString &Section, const TFilterFieldLayout &Layout, QWidget *Box)
{
    // Named after the section and not the field's name: section "1field2" of code "F1" gives
    // "F1.lbl_1field2".
    auto *label = add<TDynamicLabel>(
        Box, code + QStringLiteral(".lbl_") + Section, ini.readSingle(Section, QStringLiteral("label")));
    const TFilterRect &r = Layout.label;
    label->setGeometry(r.left, r.top, r.width, r.height);
    // The link tells the control which label is its own. The member control must already be set
    // here, which buildField checks before the call.
    control->setLabelLink(static_cast<TovkLabel *>(label->ControlLink()));
}

void TIniFilterInterpreter::Run::finishCriteria(const QString &Section, const QString &GroupCaption)
{
    // Skipped for the second and later radio buttons of a group, whose criterion is already in the
    // model.
    if (createCriteria)
        addToModel(criteria);
    criteria->FFilterGroupName = code;
    criteria->FFilterDescription = getFilterDescription(Section, ini);
    criteria->FGroupDescription = GroupCaption;
    // Stored the other way round: SET_UPPER asks for a comparison regardless of case, so a missing
    // key gives FCaseSensitive = false.
    criteria->FCaseSensitive = !ini.readBoolean(Section, QStringLiteral("SET_UPPER"), true);
    criteria->FUseLikeStatement = ini.readBoolean(Section, QStringLiteral("USE_LIKE"), true);
    criteria->FDescriptionActive = ini.readBoolean(Section, QStringLiteral("visible"), true);
    if (control)
        link(criteria, control);
}

QString TIniFilterInterpreter::Run::initialValue(const QString &Section) const
{
    // Three sources, each overriding the one before: the default text with its macros expanded,
    // the result of "default_matchd" looked up with that text, and the field read by
    // "default_select".
    QString value = expandGlobals(ini.readText(Section, QStringLiteral("default")));
    const QString lookup = ini.readText(Section, QStringLiteral("default_matchd"));
    if (ini.hasKey(Section, QStringLiteral("default_matchd")) && !lookup.trimmed().isEmpty())
        value = lookupByText(o.FConnection, lookup, value);
    const QString select = ini.readText(Section, QStringLiteral("default_select"));
    const QString field = ini.readText(Section, QStringLiteral("default_selectfield"));
    if (!select.trimmed().isEmpty() && !field.trimmed().isEmpty()) {
        // Cleared first, so that the plain default does not remain when the select delivers
        // nothing.
        value.clear();
        GetSqlFieldValue(o.FConnection, expandGlobals(select), field.trimmed(), value);
    }
    return value;
}

void TIniFilterInterpreter::Run::finishControl(const QString &Section)
{
    control->setVisible(ini.readBoolean(Section, QStringLiteral("visible"), true));
    const QString hint = ini.readText(Section, QStringLiteral("hint"));
    if (!hint.trimmed().isEmpty())
        control->setHint(hint);
    const QString required = ini.readText(Section, QStringLiteral("empty_Mess"));
    // A message of blanks alone is stored as empty, so that it does not mark the field as
    // requiring input.
    control->InputRequiredMessage = required.trimmed().isEmpty() ? QString() : required;
    control->setEnabled(ini.readBoolean(Section, QStringLiteral("enabled"), true));
    const QString value = initialValue(Section);
    // An empty default is not written; control and criterion keep the state they were built with.
    if (!value.isEmpty()) {
        control->setProperty(QStringLiteral("value"), value);
        // A value written by program reaches the criterion as a typed one.
        control->callHandler();
    }
    if (ini.hasKey(Section, QStringLiteral("operator"))) {
        // Written after the value, because syncCompare copies value and operator together.
        control->setProperty(QStringLiteral("compareoperator"), ini.readText(Section, QStringLiteral("operator")));
        // A control without a link, such as a panel, is ignored by this call.
        o.FFilterConnection->syncFilterCriterias(control);
    }
    if (ini.readInteger(Section, QStringLiteral("enable_premature_setproperty"), 0) == 1)
        early.push_back(control);
    const QStringList commands = commandLines(ini.readText(Section, QStringLiteral("set_property")));
    const QStringList conditions = commandLines(ini.readText(Section, QStringLiteral("set_property_condition")));
    // Conditions count only if there is at least one line for each command line; line n then
    // belongs to command n. With three commands and two conditions, all three are registered with
    // an empty condition.
    const bool conditioned
        = ini.hasKey(Section, QStringLiteral("set_property_condition")) && conditions.size() >= commands.size();
    for (int i = 0; i < commands.size(); ++i) {
        if (commands.at(i).trimmed().isEmpty())
            continue;
        // The null pointer stands where buildCheckBox passes its box: these modifiers are
        // registered without a separate control for their condition.
        control->addPropertyModifier(
            qualified(commands.at(i)), form, o.FConnection, nullptr, conditioned ? conditions.at(i) : QString());
    }
}

void TIniFilterInterpreter::Run::runEarlyModifiers()
{
    // Left to the end because a command can address a control that is built later than its own.
    for (TDynamicControl *c : early)
        c->executePropertyModifiers();
}

// --- TIniFilterInterpreter ---------------------------------------------------------------------------------------

TIniFilterInterpreter::TIniFilterInterpreter(TFilterModel *filtermodel, TFilterConnection *filterconnection,
    TDynamicForm *dynamicform, TovkCustomConnection *connection)
    : FFilterModel(filtermodel)
    , FFilterConnection(filterconnection)
    , FDynamicForm(dynamicform)
    , FConnection(connection)
{
}

bool TIniFilterInterpreter::interpretIt(const QString &inistring, const QString &filtergroupname, bool append)
{
    // Nothing is touched when model, connection or form is missing.
    if (!FFilterModel || !FFilterConnection || !FDynamicForm)
        return false;
    Run run(*this, inistring, filtergroupname);
    // Happens before the sheets are read, so a first layout without sheets returns false and
    // leaves an empty form behind.
    if (!append)
        FDynamicForm->clear();
    if (!run.buildSheets())
        return false;
    run.buildGroups();
    run.runEarlyModifiers();
    return true;
}

QString TIniFilterInterpreter::getFilterDescription(const QString &sectionname, const TFilterValueReader &iniparser)
{
    return iniparser.readDescription(sectionname);
}
