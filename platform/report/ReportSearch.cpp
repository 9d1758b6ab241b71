/*
 * Asks for a report's search criteria in a modal dialog with one line edit per criterion. Each
 * edit carries its parameter's name as object name, by which the values are read back over the
 * defaults, so parameters that are not shown keep theirs.
 */
#include "platform/report/ReportSearch.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class SearchDialog : public QDialog {
public:
    SearchDialog(const QList<ReportParameter> &Parameters, QWidget *Parent)
        : QDialog(Parent)
        , m_parameters(Parameters)
    {
        setWindowTitle(QStringLiteral("Suchkriterien"));
        auto *form = new QFormLayout;
        for (const ReportParameter &parameter : Parameters) {
            if (!parameter.search)
                continue;
            auto *edit = new QLineEdit(parameter.defaultValue, this);
            edit->setObjectName(parameter.name);
            auto *label = new QLabel(parameter.prompt, this);
            // A prompt is the template's text, never markup that could load files.
            label->setTextFormat(Qt::PlainText);
            label->setBuddy(edit);
            form->addRow(label, edit);
            m_edits << edit;
        }
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(buttons);
    }

    ReportValues values() const
    {
        ReportValues result = reportParameterDefaults(m_parameters);
        // The edit's text counts even when empty: a default the user clears does not come back.
        for (const QLineEdit *edit : m_edits)
            result.set(edit->objectName(), edit->text());
        return result;
    }

private:
    QList<ReportParameter> m_parameters;
    QList<QLineEdit *> m_edits;
};

} // namespace

std::optional<ReportValues> askReportParameters(const QList<ReportParameter> &Parameters, QWidget *Parent)
{
    if (!hasSearchCriteria(Parameters))
        return reportParameterDefaults(Parameters);
    // The parent may go while the dialog is open, and takes the dialog with it.
    const QPointer<SearchDialog> dialog = new SearchDialog(Parameters, Parent);
    // exec runs an event loop of its own, during which the dialog can be destroyed.
    const bool confirmed = dialog->exec() == QDialog::Accepted;
    std::optional<ReportValues> values;
    // The pointer is tested as well as the answer, because the edits are gone if the parent took
    // the dialog with it.
    if (dialog && confirmed)
        values = dialog->values();
    // The pointer is null if the dialog is already gone, and deleting null does nothing.
    delete dialog.data();
    return values;
}
