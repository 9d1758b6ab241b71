/*
 * Shows the time span dialog, a complete filter dialog and three single filter frames with sample
 * values. The filter dialog is not laid out here: an interpreter reads the ini-like definition and
 * works on the model, the links and the form, which therefore exist before it runs. The time span
 * dialog is opened by a call passed to takeModal, while the other two windows are handed over as
 * widgets.
 */
#include "apps/screens/ScreensFilters.h"

#include "apps/screens/ScreenShot.h"
#include "lib/controls/ovkCheckEdit.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/filters/CompareeditFrame.h"
#include "lib/filters/DateeditFrame.h"
#include "lib/filters/MatcheditFrame.h"
#include "lib/filters/ovkDynamicForm.h"
#include "lib/filters/ovkFilterConnection.h"
#include "lib/filters/ovkFilterModel.h"
#include "lib/filters/ovkIniFilterInterpreter.h"
#include "lib/filters/ovkZeitraum.h"
#include "lib/foundation/qzvDates.h"
#include "lib/selection/ovkMatchEdit.h"

#include <QLineEdit>

namespace {

// A definition of establishments on two sheets: a text, a multiple choice of places, a date range and a number.
const QStringList EstablishmentLayout { "[sheets]", "count=2", "sheet1=Betrieb", "sheet2=Termine", "[groups]",
    "count=3", "[group1]", "owner=1", "left=8", "top=8", "fields=3", "width=420", "caption=Betrieb", "[1field1]",
    "name=Name", "label=Name", "Fieldname=name", "[1field2]", "name=Orte", "label=Orte",
    "match=", "match_multi=ort_sid = ::VALUE::", "[1field3]", "typ=1", "name=Aktiv", "label=nur aktive Betriebe",
    "Fieldname=aktiv", "[group2]", "owner=1", "left=8", "fields=1", "width=420", "caption=Hinweis", "[2field1]",
    "typ=8", "label=Leere Felder schränken nicht ein.", "fontstyles=italic", "[group3]", "owner=2", "left=8", "top=8",
    "fields=2", "width=420", "caption=Termine", "[3field1]", "typ=5", "name=Datum", "label=Letzte Prüfung",
    "Fieldname=datum", "[3field2]", "typ=3", "name=Anzahl", "label=Beschäftigte", "Fieldname=anzahl" };

} // namespace

void screenTimeSpanDialog(ScreenShot &Shot)
{
    // Twelve days of the current month: the navigator shows them marked.
    const QDate today = DateTimeParts::currentDate();
    // From the 3rd, eleven days more give the 14th: twelve days with both ends counted, which fit
    // into every month.
    const QDate first(today.year(), today.month(), 3);
    const TovkZeitraumPtr value
        = TovkZeitraum::Zeitraum(dateTimeFromQDate(first), dateTimeFromQDate(first.addDays(11)), false);
    Shot.takeModal([&] { value->ShowEditDlg(QStringLiteral("Zeitraum festlegen")); });
}

// The numbers in the definition hang together: three groups match group1 to group3, fields=3 in
// group1 matches 1field1 to 1field3, and owner=2 puts the group Termine on the second sheet. Keep
// the counts in step when adding a group or field.
void screenFilterDialog(ScreenShot &Shot)
{
    // The links point to the model, so the model is declared first and destroyed last.
    TFilterModel model(QStringLiteral("newFilter"));
    TFilterConnection links(&model);
    TDynamicForm form;
    TIniFilterInterpreter(&model, &links, &form, GetDefaultConnection())
        .interpretIt(EstablishmentLayout.join(QStringLiteral("\r\n")), QStringLiteral("BTR"), false);
    form.HelpFiles << QStringLiteral("BTR");
    form.setStatusText(QStringLiteral("Filterdefinition: [BTR (15.03.2024)]"));
    // Merging asked for by the caller, favourites offered by the definition.
    form.cbxKeepResult->show();
    form.cbxAndQuery->show();
    form.cbxAndQuery->setChecked(true);
    form.pnFavFilter->show();
    // Comes after the show calls, since they change what the form must make room for.
    form.autoSizeForm();
    form.initHelp();
    // The control's name joins the BTR passed to the interpreter with name=Name from the
    // definition. If it is not found, the picture is taken with the field left as it is.
    if (TDynamicControl *name = form.DynamicControlList().getControlbyName(QStringLiteral("BTR.Name"), false))
        name->setProperty(QStringLiteral("value"), QStringLiteral("Meier"));
    Shot.take(&form);
}

void screenFilterFrames(ScreenShot &Shot)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Filterrahmen"));
    // The frames are 24 high and start at 8, 36 and 64, so 4 pixels lie between them. The last
    // ends at 88, which leaves a margin of 8, as on the sides.
    window.resize(290, 96);
    auto *compare = new TfCompareeditFrame(&window);
    compare->setGeometry(8, 8, 274, 24);
    compare->setOvkCaptionLabel(QStringLiteral("Beschäftigte"));
    compare->setOperatorType(cotGreaterThanOrEqual);
    compare->setValue(QStringLiteral("5"));
    auto *dates = new TfDateeditFrame(&window);
    dates->setGeometry(8, 36, 274, 24);
    dates->setOvkCaptionLabel(QStringLiteral("Letzte Prüfung"));
    dates->setOvkZRVon(StrToDateDE(QStringLiteral("01.03.2024")));
    dates->setOvkZRBis(StrToDateDE(QStringLiteral("10.03.2024")));
    auto *match = new TfMatcheditFrame(&window);
    match->setGeometry(8, 64, 274, 24);
    match->setOvkCaptionLabel(QStringLiteral("Ort"));
    match->ed1->setText(QStringLiteral("Kiel"));
    Shot.take(&window);
}
