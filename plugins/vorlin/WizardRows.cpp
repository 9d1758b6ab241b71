#include "plugins/vorlin/WizardRows.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/source/ovkDatasource.h"

void forEachRow(TovkDatasource *Source, const std::function<void(TovkDatasource *Row)> &Visit, bool AllRows)
{
    if (!Source->IsActive())
        return;
    TDataSet *rows = Source->clientDataSet();
    const bool filtered = AllRows && rows->Filtered();
    // The wizard's data sets are keyed by ID, the departments by SID.
    const QString key = Source->FindField(QStringLiteral("ID")) ? QStringLiteral("ID") : QStringLiteral("SID");
    const QVariant current = filtered && Source->hasRecord() ? Source->asVariant(key) : QVariant();
    Source->disableControls();
    Source->saveRecno();
    const auto restore = [&] {
        if (filtered) {
            rows->setFiltered(true);
            if (current.isValid())
                Source->locate(key, current);
        } else {
            Source->resetRecno();
        }
        Source->enableControls();
    };
    if (filtered)
        rows->setFiltered(false);
    try {
        for (Source->first(); !Source->eof(); Source->next())
            Visit(Source);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void setRowInteger(TovkDatasource *Row, const QString &Field, int Value)
{
    Row->asInteger(Field, Value);
    Row->post();
}

bool isNewDepartment(const TovkDatasource *Department)
{
    return Department->asInteger(QStringLiteral("auswahl")) == 1
        && Department->asInteger(QStringLiteral("readonly")) == 0;
}

bool sharesDepartment(const QString &Fachbereich, const QString &Letters)
{
    if (Letters.isEmpty() || Fachbereich.isEmpty())
        return false;
    if (Fachbereich.contains(QLatin1Char('%')) || Letters.contains(QLatin1Char('%')))
        return true;
    for (const QChar c : Fachbereich) {
        if (Letters.contains(c, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
