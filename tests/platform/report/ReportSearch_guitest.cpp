// The search dialog: the search criteria under their prompts with their defaults, the values confirmed, Cancel,
// and no dialog for parameters without a search criterion.

#include "platform/report/ReportSearch.h"

#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrinters.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Only the last two parameters carry true in their last field, and the first test expects edits
// and prompts for these two alone. Bearbeiter has to reach the result through its default, and
// Stichtag starts empty.
const QList<ReportParameter> Parameters {
    { QStringLiteral("Bearbeiter"), QStringLiteral("Sachbearbeiter"), QStringLiteral("Frau Jürgens"), false },
    { QStringLiteral("Ort"), QStringLiteral("Ort der Betriebsstätte"), QStringLiteral("Kiel"), true },
    { QStringLiteral("Stichtag"), QStringLiteral("Stichtag"), QString(), true },
};

// The names "ORT" and "stichtag" are spelled differently from the declared "Ort" and "Stichtag" on
// purpose of the check: the expected text holds only if the values are found regardless of case.
QString valuesText(const ReportValues &Values)
{
    return QStringList({ Values.value(QStringLiteral("Bearbeiter")), Values.value(QStringLiteral("ORT")),
                           Values.value(QStringLiteral("stichtag")) })
        .join(u'|');
}

TEST(ReportSearch, TheUserConfirmsTheSearchCriteriaUnderTheirPrompts)
{
    QStringList seen;
    // The handler must be set before askReportParameters is called, as that call returns only once
    // the dialog is closed.
    onNextDialog([&seen](QDialog *Dialog) {
        seen << Dialog->windowTitle();
        for (const QLineEdit *edit : Dialog->findChildren<QLineEdit *>())
            seen << edit->objectName() + u'=' + edit->text();
        for (const QLabel *label : Dialog->findChildren<QLabel *>())
            seen << label->text();
        // An edit's object name is its parameter's name. If that changed, findChild would return
        // null here and the test would crash rather than fail.
        Dialog->findChild<QLineEdit *>(QStringLiteral("Stichtag"))->setText(QStringLiteral("31.12.2026"));
        Dialog->accept();
    });
    const std::optional<ReportValues> values = askReportParameters(Parameters, nullptr);
    // Ends the test before an empty optional is dereferenced.
    ASSERT_TRUE(values);
    EXPECT_EQ(valuesText(*values), QStringLiteral("Frau Jürgens|Kiel|31.12.2026"));
    EXPECT_EQ(seen, QStringList({ "Suchkriterien", "Ort=Kiel", "Stichtag=", "Ort der Betriebsstätte", "Stichtag" }));
}

TEST(ReportSearch, CancelGivesNoValues)
{
    onNextDialog([](QDialog *Dialog) { Dialog->reject(); });
    EXPECT_FALSE(askReportParameters(Parameters, nullptr));
}

TEST(ReportSearch, ParametersWithoutASearchCriterionShowNoDialogAndKeepTheirDefaults)
{
    // The first list is empty, the second holds Bearbeiter alone, which is no search criterion.
    for (const QList<ReportParameter> &parameters : { QList<ReportParameter>(), Parameters.mid(0, 1) }) {
        failOnNextDialog();
        const std::optional<ReportValues> values = askReportParameters(parameters, nullptr);
        QCoreApplication::processEvents();
        ASSERT_TRUE(values);
        EXPECT_EQ(values->value(QStringLiteral("Bearbeiter")),
            parameters.isEmpty() ? QString() : QStringLiteral("Frau Jürgens"));
    }
}

} // namespace
