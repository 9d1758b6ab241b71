/*
 * Runs one modal filter dialog from a comma-separated list of definitions and turns the clerk's
 * input into a WHERE text. TFilterWrapper creates model, links and form, lets the interpreter
 * build each definition on them, and then sizes the form and fills its help menu. ShowFilterDialog
 * reads the earlier state from the caller's name/value list, shows the form and, on OK, adds the
 * favourites criterion before it reads the SQL. The results go back into the same list, where a
 * later call can find them.
 */
#include "lib/filters/ovkFilterDialog.h"

#include "lib/controls/UserListSQL.h"
#include "lib/controls/ovkCheckEdit.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/filters/PropertyStorerXML.h"
#include "lib/filters/ovkDynamicForm.h"
#include "lib/filters/ovkFilterConnection.h"
#include "lib/filters/ovkFilterModel.h"
#include "lib/filters/ovkIniFilterInterpreter.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/selection/FilterDialogHook.h"

namespace {

const QString StoreXml = QStringLiteral("PROPERTY_STORE_XML");
const QString AndOr = QStringLiteral("ANDOR");

// Any setting other than the three named ones gives ffmNone, which hides the favourites panel.
TFavoriteFilteringMode modeOf(TFavoriteFiltering Setting)
{
    switch (Setting) {
    case ffActive:
        return ffmActive;
    case ffInclude:
        return ffmInclude;
    case ffExclude:
        return ffmExclude;
    default:
        return ffmNone;
    }
}

TFilterMergerMode mergerModeOf(const QString &AndOrValue)
{
    bool ok = false;
    const int number = AndOrValue.trimmed().toInt(&ok);
    // An empty or unreadable text counts like -1: setFilterMergerMode then hides both switches.
    if (!ok || number == -1)
        return fmmNone;
    if (number == 1)
        return fmmConjunction;
    if (number == 2)
        return fmmDisjunction;
    // 0 and any other number: the switches shown, none ticked.
    return fmmActive;
}

// "Filterdefinition: [" and the display names, without the trailing comma.
QString statusTextOf(QString Names)
{
    // "A, B, " is trimmed to "A, B," and loses its comma, giving "Filterdefinition: [A, B]"; no
    // names at all give empty brackets.
    Names = Names.trimmed();
    while (Names.endsWith(u','))
        Names = Names.chopped(1).trimmed();
    return QStringLiteral("Filterdefinition: [") + Names + u']';
}

} // namespace

TFilterWrapper::TFilterWrapper(TovkCustomConnection *connection, const QString &definitions)
    : FFilterModel(std::make_unique<TFilterModel>(QStringLiteral("newFilter")))
    , FFilterConnection(std::make_unique<TFilterConnection>(FFilterModel.get()))
    , FDynamicForm(std::make_unique<TDynamicForm>())
    , FConnection(connection)
{
    loadDefinitions(definitions);
    // Both calls need the finished definitions: the size depends on the group boxes, the help menu
    // on HelpFiles, and the menu is filled only once.
    FDynamicForm->autoSizeForm();
    FDynamicForm->initHelp();
}

// Defined here because the header only forward-declares the owned classes, and unique_ptr needs
// the complete types to delete them.
TFilterWrapper::~TFilterWrapper() = default;

void TFilterWrapper::loadDefinitions(const QString &definitions)
{
    TIniFilterInterpreter interpreter(FFilterModel.get(), FFilterConnection.get(), FDynamicForm.get(), FConnection);
    const QStringList entries = definitions.split(u',');
    QString names;
    TFavoriteFiltering favourites = ffNone;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString entry = entries.at(i).trimmed();
        // The code is the part before the first dot: "ABC.1" loads "ABC", while HelpFiles keeps
        // the whole entry.
        const QString code = entry.section(u'.', 0, 0);
        TFilterDefinition definition;
        // An entry that cannot be loaded is passed over without a message and the rest are still
        // built.
        if (!LoadFilterDefinition(FConnection, code, definition))
            continue;
        if (!definition.Layout.trimmed().isEmpty()) {
            // Append is false only for the first list entry, which clears the form; later entries
            // add their sheets behind the existing ones.
            interpreter.interpretIt(definition.Layout, code, i > 0);
            FDynamicForm->HelpFiles << entry;
            names += definition.DisplayName + QStringLiteral(", ");
        }
        // Runs for definitions without a layout too, so such an entry can still influence the
        // favourites switches.
        favourites = strongerFavoriteFiltering(favourites, readFavoriteFiltering(definition.Params));
    }
    setFavoriteFiltering(modeOf(favourites));
    FDynamicForm->setStatusText(statusTextOf(names));
}

TFilterMergerMode TFilterWrapper::FilterMergerMode() const
{
    // Reads only the ticks: after fmmActive with neither switch ticked the answer is fmmNone. If
    // both are ticked, keeping the result wins.
    if (FDynamicForm->cbxKeepResult->isChecked())
        return fmmDisjunction;
    if (FDynamicForm->cbxAndQuery->isChecked())
        return fmmConjunction;
    return fmmNone;
}

void TFilterWrapper::setFilterMergerMode(TFilterMergerMode Value)
{
    TDynamicForm &form = *FDynamicForm;
    // fmmActive shows both switches without a tick; only fmmNone hides them.
    form.cbxKeepResult->setVisible(Value != fmmNone);
    form.cbxAndQuery->setVisible(Value != fmmNone);
    form.cbxAndQuery->setChecked(Value == fmmConjunction);
    form.cbxKeepResult->setChecked(Value == fmmDisjunction);
    // The favourites switches set by the definitions still rule out adding the result.
    form.applyFavouritesRule();
}

TFavoriteFilteringMode TFilterWrapper::FavoriteFiltering() const
{
    if (FDynamicForm->chkFavoriten->isChecked())
        return ffmInclude;
    if (FDynamicForm->cbxNotFav->isChecked())
        return ffmExclude;
    return ffmNone;
}

void TFilterWrapper::setFavoriteFiltering(TFavoriteFilteringMode Value)
{
    TDynamicForm &form = *FDynamicForm;
    form.pnFavFilter->setVisible(Value != ffmNone);
    form.chkFavoriten->setChecked(Value == ffmInclude);
    form.cbxNotFav->setChecked(Value == ffmExclude);
}

void TFilterWrapper::EvaluateDefaultFilters()
{
    // Has to run once, after the dialog closes and before the SQL is read; each further call with
    // a ticked switch would add another criterion.
    const TFavoriteFilteringMode mode = FavoriteFiltering();
    if (mode != ffmInclude && mode != ffmExclude)
        return;
    auto cases = std::make_unique<TCaseFilterCriteria>(
        QStringLiteral("Default.FavoriteFilter"), QString(), QString(), false, true);
    QString include;
    GetFavoritesFilter(QStringLiteral("VIS_D0101"), QStringLiteral("D0101"), QString(), include);
    QString exclude;
    GetNotFavoritesFilter(exclude);
    cases->addCase(QStringLiteral("Default.IncludeFavorites"), QString(), include, QStringLiteral("Betriebsfavoriten"));
    cases->addCase(
        QStringLiteral("Default.ExcludeFavorites"), QString(), exclude, QStringLiteral("nicht Betriebsfavoriten"));
    // The numbers follow the order of the addCase calls above: 0 includes favourites, 1 excludes
    // them.
    cases->setActiveCase(mode == ffmInclude ? 0 : 1);
    FFilterModel->addFilterCriteria(cases.release());
}

// The WHERE text starts as "NONE" and keeps it on Cancel, so the caller can tell that from an
// accepted dialog without conditions. Nothing is written back to the lists then.
void ShowFilterDialog(
    const QString &definitions, QStringList &list, QStringList *paramlist, QStringList *desclist, QString &where)
{
    where = QStringLiteral("NONE");
    TFilterWrapper wrapper(GetDefaultConnection(), definitions);
    TDynamicForm &form = *wrapper.FilterForm();
    form.XMLData = nameValueOf(list, StoreXml);
    wrapper.setFilterMergerMode(mergerModeOf(nameValueOf(list, AndOr)));
    if (form.exec() != QDialog::Accepted)
        return;
    wrapper.EvaluateDefaultFilters();
    TFilterModel &model = *wrapper.FilterModel();
    where = model.getCompleteSqltext();
    if (paramlist)
        model.getCompleteSqlParams(paramlist);
    if (desclist) {
        model.getFilterDescriptions(desclist);
        setNameValue(list, QStringLiteral("DESCRIPTION"), desclist->join(QStringLiteral("\r\n")));
    }
    const QString xml = TPropertyStorerXML(&form.DynamicControlList()).XMLPropertyStore();
    // The stored input becomes a single list entry, so its line breaks are replaced by blanks.
    setNameValue(list, StoreXml, strReplaceLineBreaks(xml, QStringLiteral(" ")));
    setNameValue(list, QStringLiteral("FILTER_WHERE"), where);
    const TFilterMergerMode merger = wrapper.FilterMergerMode();
    // mergerModeOf reads these numbers, so a ticked switch is ticked again when the list is passed
    // in next time.
    setNameValue(list, AndOr,
        merger == fmmConjunction       ? QStringLiteral("1")
            : merger == fmmDisjunction ? QStringLiteral("2")
                                       : QStringLiteral("0"));
}

void installFilterDialog()
{
    installFilterDialogFunction(&ShowFilterDialog);
}
