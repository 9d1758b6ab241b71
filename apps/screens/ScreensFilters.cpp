#include "apps/screens/ScreensFilters.h"

#include "apps/screens/ScreenShot.h"
#include "lib/filters/ovkZeitraum.h"

void screenTimeSpanDialog(ScreenShot &Shot)
{
    // Twelve days of the current month: the navigator shows them marked.
    const QDate today = DateTimeParts::currentDate();
    const QDate first(today.year(), today.month(), 3);
    const TovkZeitraumPtr value
        = TovkZeitraum::Zeitraum(dateTimeFromQDate(first), dateTimeFromQDate(first.addDays(11)), false);
    Shot.takeModal([&] { value->ShowEditDlg(QStringLiteral("Zeitraum festlegen")); });
}
