/*
 * Walks and edits the wizard's data sets without disturbing what the user sees, and answers small
 * questions about departments.
 */
#include "plugins/vorlin/WizardRows.h"

#include "lib/data/ovkClientDataSet.h"
#include "lib/source/ovkDatasource.h"

void forEachRow(TovkDatasource *Source, const std::function<void(TovkDatasource *Row)> &Visit, bool AllRows)
{
    if (!Source->IsActive())
        return;
    TDataSet *rows = Source->clientDataSet();
    // Only a filter that is really switched off needs the bookmark; otherwise the record number is
    // enough to find the row again.
    const bool filtered = AllRows && rows->Filtered();
    // A bookmark, not the key: the candidates hold an establishment twice with one id.
    const TBookmark current = filtered && Source->hasRecord() ? rows->GetBookmark() : TBookmark();
    Source->disableControls();
    Source->saveRecno();
    // Used on both ways out, so that an exception from Visit leaves neither the filter off nor the
    // controls disabled. The filter goes on before the jump, because the validity of the bookmark
    // is then tested against the visible rows.
    const auto restore = [&] {
        if (filtered) {
            rows->setFiltered(true);
            if (!current.isEmpty() && rows->BookmarkValid(current))
                rows->GotoBookmark(current);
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

// "LB" and "xb" share the B, as case is ignored. An empty side shares nothing, even if the other
// is "%".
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
