// The arrangements a user leaves on a standard form: its window placement, the layouts of its grids and the
// positions of its splitters, the latter kept as rows of the user's layouts under the form's object.
#include "lib/forms/ovkStdForm.h"

#include "lib/controls/ComponentFinding.h"
#include "lib/controls/FormPlacement.h"
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkPanel.h"
#include "lib/controls/ovkSplitter.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/macros/UserLayouts.h"
#include "platform/core/LineBreak.h"

#include <QRegularExpression>

namespace {

constexpr int FormLayoutKind = 5;
constexpr int MatchLayoutKind = 2;
const QString MatchDialogName = QStringLiteral("frmMatchDlg");
const QString MatchGridName = QStringLiteral("gMatch");
const QString MatchSection = QStringLiteral("s17_Layout");
const QString SplitterCode = QStringLiteral(".Splitter");

// Splitters that belong to the frame of every form and are placed by it.
bool isFrameSplitter(const QString &Name)
{
    static const QStringList names { QStringLiteral("splitterForm"), QStringLiteral("splitterCoolbar1"),
        QStringLiteral("splitterCoolbar3") };
    return names.contains(Name);
}

QList<QObject *> formComponents(const QObject *Form)
{
    TovkComponentList list;
    formListComponents(Form, list, true, QString());
    QList<QObject *> components;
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
        const qsizetype at = line.indexOf(u'=');
        if (at > 0)
            lines.append({ line.left(at).trimmed(), line.mid(at + 1).trimmed() });
    }
    return lines;
}

// The layout rows of one form: kind 5, codes of the form's label, under the form's object.
struct FormLayoutStore {
    TovkCustomConnection *connection;
    QString label;
    QString objectSID;

    QString read(const QString &Code) const
    {
        return getUserLayout(connection, FormLayoutKind, label + Code, QString(), objectSID, QString(), QString(),
            QStringLiteral("layout"));
    }
    bool store(const QString &Code, const QString &Layout) const
    {
        return saveUserLayout(connection, FormLayoutKind, label + Code, Layout, objectSID, QString());
    }
};

// The grids of the list view and the form's tree list keep the layouts the list view gives them.
bool storesGridLayout(const QString &Name)
{
    return Name != u"gList" && Name != u"gMatchFilterGrid" && Name != u"gTreeList";
}

bool isGridVisible(const TovkDBGrid *Grid)
{
    return Grid && !Grid->isHidden();
}

void applyStoredLayout(TovkDBGrid *Grid, const QString &Layout, const QString &Section)
{
    if (IsEmptyText(Layout))
        return;
    Grid->saveOrgLayout();
    Grid->setLayout(Section, Layout);
}

} // namespace

QString TfrmovkStdForm::convertGridLayout(
    const QObject *frm, const QString &sGridLayout, const QString &sGridTableviewName)
{
    if (!frm)
        return sGridLayout;
    static const QRegularExpression designed(
        QRegularExpression::escape(QStringLiteral("DlgGridLayout.gGridLayout_TableView")),
        QRegularExpression::CaseInsensitiveOption);
    QString converted = sGridLayout;
    return converted.replace(designed, frm->objectName() + u'.' + sGridTableviewName);
}

bool TfrmovkStdForm::loadFormControls(bool bLoadGridLayouts)
{
    const FormLayoutStore rows { Fconnection, stdFormParamsObj->Formname_Label, stdFormParamsObj->sObjektSID };
    QList<TovkDBGrid *> noted;
    for (QObject *component : formComponents(this)) {
        if (auto *grid = qobject_cast<TovkDBGrid *>(component)) {
            if (bListenansicht && (grid->objectName() == u"gList" || grid->objectName() == u"gMatchFilterGrid"))
                continue;
            if (objectName() == MatchDialogName && grid->objectName() == MatchGridName) {
                grid->saveOrgLayout();
                if (!IsEmptyText(sFormKey))
                    applyStoredLayout(grid,
                        getUserLayout(Fconnection, MatchLayoutKind, sFormKey, QString(), stdFormParamsObj->sObjektSID,
                            QString(), QString(), QStringLiteral("layout")),
                        MatchSection);
                continue;
            }
            noted.append(grid);
            if (auto *panel = qobject_cast<TovkPanel *>(grid->parentWidget()))
                panel->setFrameShape(QFrame::NoFrame);
        } else if (auto *button = qobject_cast<TovkBitBtn *>(component)) {
            if (button->text() == u"Ok")
                button->setText(QStringLiteral("OK"));
        }
    }
    for (const auto &[name, value] : nameValueLines(rows.read(SplitterCode))) {
        if (isFrameSplitter(name))
            continue;
        if (auto *splitter = qobject_cast<TovkSplitter *>(formFindControl(this, name)))
            splitter->setPosition(StrToIntSafe(value));
    }
    if (bLoadGridLayouts) {
        for (TovkDBGrid *grid : std::as_const(noted))
            applyStoredLayout(grid, rows.read(u'.' + grid->objectName()), grid->objectName());
    }
    return true;
}

bool TfrmovkStdForm::saveFormControls()
{
    if (objectName() == MatchDialogName)
        return true;
    const FormLayoutStore rows { Fconnection, stdFormParamsObj->Formname_Label, stdFormParamsObj->sObjektSID };
    QStringList splitterLines;
    for (QObject *component : formComponents(this)) {
        if (auto *grid = qobject_cast<TovkDBGrid *>(component)) {
            if (storesGridLayout(grid->objectName()))
                rows.store(u'.' + grid->objectName(), grid->getLayout(grid->objectName()));
        } else if (auto *splitter = qobject_cast<TovkSplitter *>(component)) {
            splitterLines << splitter->objectName() + u'=' + QString::number(splitter->Position());
        }
    }
    rows.store(SplitterCode, splitterLines.join(CRLF));
    return true;
}

bool TfrmovkStdForm::resetFormControls()
{
    if (objectName() == MatchDialogName)
        return true;
    const FormLayoutStore rows { Fconnection, stdFormParamsObj->Formname_Label, stdFormParamsObj->sObjektSID };
    for (QObject *component : formComponents(this)) {
        auto *grid = qobject_cast<TovkDBGrid *>(component);
        if (grid && storesGridLayout(grid->objectName()))
            rows.store(u'.' + grid->objectName(), QString());
    }
    // The heights of the feature trees' description areas stay as the user left them.
    rows.store(SplitterCode, QString());
    return true;
}

bool TfrmovkStdForm::layoutUserSave(TovkCustomConnection *conn, TovkDBGrid *g, QWidget *, int iModus,
    const QString &sKey, const QString &s5200_SID, const QString &s1711_SID, bool bAbfrage)
{
    // Tree lists keep no layout text yet; only a visible grid has one to store.
    const QString layout = isGridVisible(g) ? g->getLayout(MatchSection) : QString();
    const bool saved = saveUserLayout(conn, iModus, sKey, layout, s5200_SID, s1711_SID);
    if (bAbfrage) {
        ShowInfo(saved
                ? QStringLiteral("Die Tabellenansicht wurde als Standard für den aktuellen Nutzer gespeichert.")
                : QStringLiteral("Die Tabellenansicht wurde NICHT als Standard für den aktuellen Nutzer gespeichert."));
    }
    return saved;
}

bool TfrmovkStdForm::layoutUserRestore(TovkCustomConnection *conn, TovkDBGrid *g, QWidget *, int iModus,
    const QString &sKey, const QString &s5200_SID, const QString &s1711_SID)
{
    const bool saved = saveUserLayout(conn, iModus, sKey, QString(), s5200_SID, s1711_SID);
    if (isGridVisible(g))
        g->resetOrgLayout();
    return saved;
}

// --- Window placement ------------------------------------------------------------------------------------------

void TfrmovkStdForm::restoreWindowPlacement()
{
    formRestorePosition(this, stdFormParamsObj->Formname_Label, QString(), true, true);
}

void TfrmovkStdForm::saveWindowPlacement()
{
    formSavePosition(this, stdFormParamsObj->Formname_Label);
}
