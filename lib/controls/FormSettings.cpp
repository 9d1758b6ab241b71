/*
 * Applies settings to a whole form by walking its components. Connection, flat grids and flat
 * pages go over the components the form owns, while edit styles and flat buttons follow the widget
 * tree below a container. Components are recognised by class or by a small interface, so grids and
 * connection users need not be known here. Property lines are split into control, property and
 * number and then set by name.
 */
#include "lib/controls/FormSettings.h"

#include "lib/controls/CompanionAccess.h"
#include "lib/controls/ComponentFinding.h"
#include "lib/controls/GridHooks.h"
#include "lib/controls/ovkBitBtn.h"
#include "lib/controls/ovkEditStyleController.h"
#include "lib/controls/ovkSplitter.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvFileInfo.h"
#include "platform/core/LineBreak.h"

#include <QAbstractButton>
#include <QTabWidget>

namespace {

bool storesSplitterPositions()
{
    return GlobalContext
        && GlobalContext->GetParamBool(
            QStringLiteral("Main"), QStringLiteral("Controls"), QStringLiteral("SplitterpositionSpeichern"), false);
}

// One line "name.Property=value"; false when it was not applied.
bool applyPropertyLine(QWidget *form, const QString &line)
{
    const qsizetype equals = line.indexOf(u'=');
    const QString target = equals < 0 ? line : line.left(equals);
    const QString value = equals < 0 ? QString() : line.mid(equals + 1).trimmed();
    // The last point separates the property, so the name before it may hold points itself:
    // "a.b.Width=120" gives control "a.b", property "Width" and value 120.
    const qsizetype point = target.lastIndexOf(u'.');
    if (point < 0)
        return false;
    QWidget *control = formFindControl(form, target.left(point));
    // Only the form's own controls: a line must not reach into another form.
    if (!control || ctrlGetForm(control) != form)
        return false;
    bool numeric = false;
    // Only whole decimal numbers convert. "True", or the empty value of a line without "=", fails
    // and leaves the property alone.
    const int ordinal = value.toInt(&numeric);
    return numeric && SetPropOrd(control, target.mid(point + 1).trimmed(), ordinal);
}

} // namespace

void dataSetSetConnection(TovkClientDataSet *DataSet, TLocalConnection *Connection)
{
    if (DataSet->RemoteServer() != Connection)
        DataSet->setRemoteServer(Connection);
    if (DataSet->ProviderName().isEmpty())
        DataSet->setProviderName(QStringLiteral("p0"));
}

int formSetConnection(QWidget *Form, TLocalConnection *Connection)
{
    if (!Form || !Connection)
        return 1;
    // Asked once for all splitters. It is true only when GlobalContext exists, so the loop may use
    // the context without a test of its own. A splitter that already names an ini file keeps it.
    const bool splitterPositions = storesSplitterPositions();
    for (QObject *component : ownedComponents(Form)) {
        if (auto *dataSet = qobject_cast<TovkClientDataSet *>(component))
            dataSetSetConnection(dataSet, Connection);
        else if (auto *user = dynamic_cast<IovkConnectionUser *>(component))
            user->setConnection(Connection);
        else if (auto *splitter = qobject_cast<TovkSplitter *>(component);
                 splitter && splitterPositions && splitter->IniFileName.trimmed().isEmpty())
            splitter->IniFileName = GlobalContext->GloParam(QStringLiteral("GloIniFile"), QString());
    }
    // The form comes after its components, so its data sets already have the connection when it is
    // told.
    if (auto *form = dynamic_cast<IovkConnectionUser *>(Form))
        form->setConnection(Connection);
    return 1;
}

TovkEditStyleController *formInitEditStyle(QWidget *Form)
{
    if (!Form)
        return nullptr;
    auto *controller = new TovkEditStyleController(Form);
    if (GlobalContext) {
        controller->FocusedColor = GlobalContext->GloParamInt(QStringLiteral("GloColor_Ctrl_Active_Back"), 0);
        controller->FocusedTextColor = GlobalContext->GloParamInt(QStringLiteral("GloColor_Ctrl_Active_Text"), 0);
    }
    ctrlSetStyleController(Form, controller);
    return controller;
}

void ctrlSetStyleController(QWidget *Control, TovkEditStyleController *Controller)
{
    if (!Control || !Controller)
        return;
    if (ctrlEditCompanion(Control))
        Controller->addEditor(Control);
    // Only direct children are taken, because the recursion goes down by itself; a search through
    // all levels would visit deeper edits several times.
    for (QWidget *child : Control->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        ctrlSetStyleController(child, Controller);
}

void ctrlSetButtonsFlat(QWidget *Container, bool bFlat)
{
    if (!Container)
        return;
    for (TovkBitBtn *button : Container->findChildren<TovkBitBtn *>())
        button->setOvkFlatmode(bFlat);
}

void formSetGridsFlat(QWidget *Form, bool bFlat)
{
    for (QObject *component : ownedComponents(Form)) {
        if (auto *grid = dynamic_cast<IovkGridControl *>(component))
            grid->setFlatMode(bFlat);
    }
}

void formSetPageControlsFlat(QWidget *Form, bool bFlat)
{
    for (QObject *component : ownedComponents(Form)) {
        // Tabs on another side get document mode switched off, even when bFlat is true.
        if (auto *pageControl = qobject_cast<QTabWidget *>(component))
            pageControl->setDocumentMode(bFlat && pageControl->tabPosition() == QTabWidget::North);
    }
}

bool formApplyComponentProps(QWidget *Form, const QString &Text)
{
    bool allApplied = true;
    for (const QString &line : Text.split(CRLF)) {
        // Lines without a point are skipped and do not count as failures, so an empty text gives
        // true. A line that fails does not stop the ones after it.
        if (line.contains(u'.') && !applyPropertyLine(Form, line))
            allApplied = false;
    }
    return allApplied;
}

void dlgToggleDetails(QWidget *Dialog, QAbstractButton *Button, QWidget *Panel, int ExpandedHeight, int CollapsedHeight)
{
    if (!Dialog || !Button || !Panel)
        return;
    QString caption = Button->text();
    // The caption itself holds the state: ">> Details" opens the panel and becomes "<< Details",
    // and the next call reverses this. A caption that does not start with ">>" is taken as
    // expanded and collapses the dialog.
    const bool expand = caption.startsWith(QLatin1String(">>"));
    Panel->setVisible(expand);
    Dialog->resize(Dialog->width(), expand ? ExpandedHeight : CollapsedHeight);
    caption.replace(
        expand ? QLatin1String(">>") : QLatin1String("<<"), expand ? QLatin1String("<<") : QLatin1String(">>"));
    Button->setText(caption);
}
