// The arrangements a user leaves on a standard form: its window placement, the layouts of its grids and tree lists,
// the positions of its splitters and the heights of its feature trees' description areas, the latter kept as rows
// of the user's layouts under the form's object.
#include "lib/forms/ovkStdForm.h"

#include "lib/controls/ComponentFinding.h"
#include "lib/controls/FeatureTreeHooks.h"
#include "lib/controls/FormPlacement.h"
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkPanel.h"
#include "lib/controls/ovkSplitter.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/macros/UserLayouts.h"
#include "platform/core/LineBreak.h"

#include <QRegularExpression>

#include <type_traits>

namespace {

// Carries a form's arrangement between its live components and the user's layout rows. Loading,
// saving and resetting walk the same component list and sort each component by its class: grids
// and tree lists get a row each, while splitters and feature trees share one row per kind, as
// name=value lines. Loading must ask for the codes and sections that saving wrote, or the rows are
// not found again. The match dialog goes its own way: loading takes its list from a kind 2 row,
// saving and resetting leave it alone, and the two layoutUser methods write under the kind and key
// their caller passes.
constexpr int FormLayoutKind = 5;
constexpr int MatchLayoutKind = 2;
const QString MatchDialogName = QStringLiteral("frmMatchDlg");
// The section name inside the layout text. layoutUserSave writes with it and loadFormControls
// reads with it, so changing it leaves layouts already stored under the old section.
const QString MatchSection = QStringLiteral("s17_Layout");
// List rows use a dot and the list's object name as their code, so a list named Splitter or
// SplitterMB would share a row with these.
const QString SplitterCode = QStringLiteral(".Splitter");
const QString FeatureTreeCode = QStringLiteral(".SplitterMB");

// Splitters that belong to the frame of every form and are placed by it.
bool isFrameSplitter(const QString &Name)
{
    // The comparison is case-sensitive. saveFormControls writes the lines of these splitters too;
    // it is loading that passes over them.
    static const QStringList names { QStringLiteral("splitterForm"), QStringLiteral("splitterCoolbar1"),
        QStringLiteral("splitterCoolbar3") };
    return names.contains(Name);
}

QList<QObject *> formComponents(const QObject *Form)
{
    TovkComponentList list;
    formListComponents(Form, list, true, QString());
    QList<QObject *> components;
    // Null entries are dropped here, so callers can use each pointer without a check. The
    // components still belong to the form.
    for (int i = 0; i < list.count(); ++i) {
        if (QObject *component = list.getComponent(i))
            components.append(component);
    }
    return components;
}

// "name=value" lines; lines without "=" are skipped.
QList<QPair<QString, QString>> nameValueLines(const QString &Text)
{
    QList<QPair<QString, QString>> lines;
    for (const QString &line : Text.split(CRLF)) {
        // The split is at the first "=", so a further one stays in the value: "split1 = 120" gives
        // "split1" and "120". Position 0 is refused as well, because such a line has no name.
        // Empty text gives an empty list.
        const qsizetype at = line.indexOf(u'=');
        if (at > 0)
            lines.append({ line.left(at).trimmed(), line.mid(at + 1).trimmed() });
    }
    return lines;
}

QString nameValueLine(const QObject *Control, int Value)
{
    // The counterpart of nameValueLines: a control named split1 with the value 120 becomes
    // "split1=120".
    return Control->objectName() + u'=' + QString::number(Value);
}

// The layout rows of one form: kind 5, codes of the form's label, under the form's object.
struct FormLayoutStore {
    TovkCustomConnection *connection;
    QString label;
    QString objectSID;

    QString read(const QString &Code) const
    {
        // The code is appended to the label as it is, so it has to bring its own dot: label
        // "Orders" with ".Splitter" reads the row "Orders.Splitter".
        return getUserLayout(connection, FormLayoutKind, label + Code, QString(), objectSID, QString(), QString(),
            QStringLiteral("layout"));
    }
    bool store(const QString &Code, const QString &Layout) const
    {
        // An empty Layout removes the user's row, which is how resetFormControls uses this.
        return saveUserLayout(connection, FormLayoutKind, label + Code, Layout, objectSID, QString());
    }
};

// Grids and tree lists keep their layouts alike, but share no base class: Do gets the one the component is.
template <class Fn> bool withListControl(QObject *Component, Fn &&Do)
{
    // The result tells the caller whether the component was a list at all, so it can go on to test
    // other classes. Do is compiled for both classes and must therefore be generic; a null
    // component gives false.
    if (auto *grid = qobject_cast<TovkDBGrid *>(Component)) {
        Do(grid);
        return true;
    }
    if (auto *tree = qobject_cast<TovkDBTreeList *>(Component)) {
        Do(tree);
        return true;
    }
    return false;
}

template <class List> constexpr bool isGrid = std::is_same_v<List, TovkDBGrid>;

// The list of the selection dialog, whose layout is kept under the match definition.
template <class List> QString matchListName()
{
    return isGrid<List> ? QStringLiteral("gMatch") : QStringLiteral("tvMatch");
}

// The lists of the list view keep the layouts the list view gives them.
bool storesFormLayout(const QString &Name)
{
    // Goes by the name alone, whatever the class. Saving and resetting ask this; loading asks
    // isListViewList instead, and only while the form is in list view.
    return Name != u"gList" && Name != u"gMatchFilterGrid" && Name != u"gTreeList";
}

template <class List> bool isListViewList(const List *Control)
{
    const QString name = Control->objectName();
    // Here the class counts too: a tree list named gList is not one of the list view's lists.
    return isGrid<List> ? name == u"gList" || name == u"gMatchFilterGrid" : name == u"gTreeList";
}

bool isShown(const QWidget *Control)
{
    // isHidden() is true for a control hidden explicitly, not for one whose window has yet to
    // open. With isVisible() the grid of an unopened form would be passed over.
    return Control && !Control->isHidden();
}

template <class List> void applyStoredLayout(List *Control, const QString &Layout, const QString &Section)
{
    if (IsEmptyText(Layout))
        return;
    // Must come before setLayout, which overwrites the arrangement that resetOrgLayout is to bring
    // back.
    Control->saveOrgLayout();
    Control->setLayout(Section, Layout);
}

} // namespace

QString TfrmovkStdForm::convertGridLayout(
    const QObject *frm, const QString &sGridLayout, const QString &sGridTableviewName)
{
    if (!frm)
        return sGridLayout;
    // Built once and reused by later calls. The escaping makes the dot match a dot and not just
    // any character.
    static const QRegularExpression designed(
        QRegularExpression::escape(QStringLiteral("DlgGridLayout.gGridLayout_TableView")),
        QRegularExpression::CaseInsensitiveOption);
    QString converted = sGridLayout;
    // Replaces each occurrence in the copy. For a form named frmA and the table view
    // gList_TableView, "dlggridlayout.ggridlayout_tableview" becomes "frmA.gList_TableView".
    return converted.replace(designed, frm->objectName() + u'.' + sGridTableviewName);
}

bool TfrmovkStdForm::loadFormControls(bool bLoadGridLayouts)
{
    const FormLayoutStore rows { Fconnection, stdFormParamsObj->Formname_Label, stdFormParamsObj->sObjektSID };
    // Lists whose own rows are read at the end, after the splitters and feature trees have been
    // given their stored sizes.
    QList<QObject *> noted;
    const auto takeList = [&](auto *list) {
        using List = std::remove_pointer_t<decltype(list)>;
        // In list view these lists are left entirely alone, including the frame of the panel
        // around them.
        if (bListenansicht && isListViewList(list))
            return;
        // Does not depend on bLoadGridLayouts. The original layout is noted even without a form
        // key or a stored row, so that layoutUserRestore has something to return to.
        if (objectName() == MatchDialogName && list->objectName() == matchListName<List>()) {
            list->saveOrgLayout();
            if (!IsEmptyText(sFormKey))
                applyStoredLayout(list,
                    getUserLayout(Fconnection, MatchLayoutKind, sFormKey, QString(), stdFormParamsObj->sObjektSID,
                        QString(), QString(), QStringLiteral("layout")),
                    MatchSection);
            return;
        }
        if (list->bCanSaveLayout)
            noted.append(list);
        // Resolved at compile time, so tree lists have no such step. Only a panel that is the
        // grid's direct parent loses its frame.
        if constexpr (isGrid<List>) {
            if (auto *panel = qobject_cast<TovkPanel *>(list->parentWidget()))
                panel->setFrameShape(QFrame::NoFrame);
        }
    };
    for (QObject *component : formComponents(this)) {
        if (withListControl(component, takeList))
            continue;
        if (auto *button = qobject_cast<TovkBitBtn *>(component); button && button->text() == u"Ok")
            button->setText(QStringLiteral("OK"));
    }
    for (const auto &[name, value] : nameValueLines(rows.read(SplitterCode))) {
        if (isFrameSplitter(name))
            continue;
        // A stored name that no longer leads to a splitter fails the cast and is skipped, so an
        // old row does no harm after a splitter was renamed or removed.
        if (auto *splitter = qobject_cast<TovkSplitter *>(formFindControl(this, name)))
            splitter->setPosition(StrToIntSafe(value));
    }
    for (const auto &[name, value] : nameValueLines(rows.read(FeatureTreeCode))) {
        if (auto *tree = dynamic_cast<IovkFeatureTree *>(formFindControl(this, name)))
            tree->setHeightBeschreibung(StrToIntSafe(value));
    }
    if (bLoadGridLayouts) {
        // The noted lists were kept as plain QObject pointers, so withListControl has to find
        // their class again. The section is the object name, as in saveFormControls.
        for (QObject *component : std::as_const(noted))
            withListControl(component, [&rows](auto *list) {
                applyStoredLayout(list, rows.read(u'.' + list->objectName()), list->objectName());
            });
    }
    return true;
}

bool TfrmovkStdForm::saveFormControls()
{
    // The layout of this dialog's list belongs to a kind 2 row under the form key. Saving it here
    // would create a form row that loadFormControls does not read.
    if (objectName() == MatchDialogName)
        return true;
    const FormLayoutStore rows { Fconnection, stdFormParamsObj->Formname_Label, stdFormParamsObj->sObjektSID };
    QStringList splitterLines;
    QStringList featureTreeLines;
    const auto storeList = [&rows](auto *list) {
        if (list->bCanSaveLayout && storesFormLayout(list->objectName()))
            rows.store(u'.' + list->objectName(), list->getLayout(list->objectName()));
    };
    for (QObject *component : formComponents(this)) {
        if (withListControl(component, storeList))
            continue;
        if (auto *splitter = qobject_cast<TovkSplitter *>(component))
            splitterLines << nameValueLine(splitter, splitter->Position());
        else if (auto *tree = dynamic_cast<IovkFeatureTree *>(component))
            featureTreeLines << nameValueLine(component, tree->HeightBeschreibung());
    }
    // Both rows are rewritten whole, so lines of controls that have gone from the form disappear
    // with them. A form without splitters stores empty text and so has no row left.
    rows.store(SplitterCode, splitterLines.join(CRLF));
    rows.store(FeatureTreeCode, featureTreeLines.join(CRLF));
    return true;
}

bool TfrmovkStdForm::resetFormControls()
{
    if (objectName() == MatchDialogName)
        return true;
    const FormLayoutStore rows { Fconnection, stdFormParamsObj->Formname_Label, stdFormParamsObj->sObjektSID };
    // bCanSaveLayout is not asked here, so a row is also cleared for a list that may no longer
    // save. Only rows are touched: the controls on screen keep their arrangement.
    for (QObject *component : formComponents(this)) {
        withListControl(component, [&rows](auto *list) {
            if (storesFormLayout(list->objectName()))
                rows.store(u'.' + list->objectName(), QString());
        });
    }
    // The heights of the feature trees' description areas stay as the user left them.
    rows.store(SplitterCode, QString());
    return true;
}

bool TfrmovkStdForm::layoutUserSave(TovkCustomConnection *conn, TovkDBGrid *g, TovkDBTreeList *tv, int iModus,
    const QString &sKey, const QString &s5200_SID, const QString &s1711_SID, bool bAbfrage)
{
    // Without a list to take it from there is no layout: storing an empty one would delete the user's.
    bool saved = false;
    // A shown grid goes before the tree list. The tree list is taken without asking whether it is
    // shown, but only when the grid is missing or hidden.
    if (isShown(g))
        saved = saveUserLayout(conn, iModus, sKey, g->getLayout(MatchSection), s5200_SID, s1711_SID);
    else if (tv)
        saved = saveUserLayout(conn, iModus, sKey, tv->getLayout(MatchSection), s5200_SID, s1711_SID);
    if (bAbfrage) {
        ShowInfo(saved
                ? QStringLiteral("Die Tabellenansicht wurde als Standard für den aktuellen Nutzer gespeichert.")
                : QStringLiteral("Die Tabellenansicht wurde NICHT als Standard für den aktuellen Nutzer gespeichert."));
    }
    return saved;
}

bool TfrmovkStdForm::layoutUserRestore(TovkCustomConnection *conn, TovkDBGrid *g, TovkDBTreeList *tv, int iModus,
    const QString &sKey, const QString &s5200_SID, const QString &s1711_SID)
{
    // The result speaks of the row alone; the list on screen returns to its original layout
    // whatever came of the removal.
    const bool saved = saveUserLayout(conn, iModus, sKey, QString(), s5200_SID, s1711_SID);
    if (isShown(g))
        g->resetOrgLayout();
    else if (tv)
        tv->resetOrgLayout();
    return saved;
}

// --- Window placement ------------------------------------------------------------------------------------------

void TfrmovkStdForm::restoreWindowPlacement()
{
    // The label is the key of the placement and must stay the same as in saveWindowPlacement.
    formRestorePosition(this, stdFormParamsObj->Formname_Label, QString(), true, true);
}

void TfrmovkStdForm::saveWindowPlacement()
{
    formSavePosition(this, stdFormParamsObj->Formname_Label);
}
