/*
 * Looks for a text in one column of the grid and moves the focus to the row that has it.
 * TextSuchen asks for the pattern and keeps it with its column in m_search; TextWeiterSuchen goes
 * on with that state, and both reach searchFrom, which gives runGridSearch positions in the shown
 * order. Cell texts come straight from the data set's model, after m_chain has turned the position
 * into a source row.
 */
#include "lib/grid/GridSearch.h"

#include "lib/foundation/qzvMessages.h"
#include "lib/grid/GridProxyChain.h"
#include "lib/grid/ovkDBGrid.h"
#include "platform/dataset/DataSetTableModel.h"

#include <QInputDialog>
#include <QTableView>

int runGridSearch(const GridSearchState &State, int Start, int Rows, bool Continue,
    const std::function<QString(int row)> &TextAt, const std::function<void()> &OnWrap)
{
    if (Rows <= 0)
        return -1;
    const auto matches
        = [&](int row) { return MatchSearchPattern(State.sSearchStr, TextAt(row), State.SearchCompMode, true); };
    const auto advance = [&](int row) {
        if (row + 1 < Rows)
            return row + 1;
        OnWrap();
        return 0;
    };
    // Brings any start into range: 7 with 5 rows becomes 4, and -1 becomes 0.
    const int first = qBound(0, Start, Rows - 1);
    if (!Continue && matches(first))
        return first;
    // With 5 rows and first at 3 the order is 4, 0, 1, 2, with OnWrap called between 4 and 0. A
    // continuation does not test the first row again, so a sole match there gives -1.
    for (int row = advance(first); row != first; row = advance(row))
        if (matches(row))
            return row;
    return -1;
}

// --- The grid's part -----------------------------------------------------------------------------------------------

void TovkDBGrid::TextSuchen()
{
    if (!checkOk("TextSuchen"))
        return;
    const int column = GetFocusedColumnIdx();
    // Stored before the checks, so even a search that ends here changes the column
    // TextWeiterSuchen compares with.
    m_search.SearchCol = column;
    if (column == -2) {
        ShowInfo(QStringLiteral("Es ist keine Spalte fokussiert"));
        return;
    }
    const QAbstractItemModel *shown = m_view->model();
    if (column < 0 || column >= shown->columnCount()) {
        IntWarning(
            QStringLiteral("TovkDBGrid.TextSuchen : ungueltiger Spaltenindex : ") + QString::number(column), this);
        return;
    }
    bool ok = false;
    const QString caption = shown->headerData(column, Qt::Horizontal).toString();
    const QString text = QInputDialog::getText(this, QStringLiteral("Suche in ") + caption,
        QStringLiteral("Suchwort ( #* möglich):"), QLineEdit::Normal, m_search.sSearchStrUser, &ok);
    if (!ok)
        return;
    m_search.sSearchStrUser = text;
    if (text.trimmed().isEmpty()) {
        ShowInfo(QStringLiteral(" Bitte geben Sie einen Suchtext ein"));
        return;
    }
    // The pattern is parsed from this copy; sSearchStrUser keeps the typed text for the next
    // dialog and the message.
    m_search.sSearchStr = text;
    ParseSearchPattern(m_search.sSearchStr, m_search.SearchCompMode, true);
    searchFrom(false);
}

void TovkDBGrid::TextWeiterSuchen()
{
    if (!checkOk("TextWeiterSuchen"))
        return;
    // Another focused column, or no text so far, makes this a new search with its dialog.
    if (GetFocusedColumnIdx() != m_search.SearchCol || m_search.sSearchStrUser.trimmed().isEmpty()) {
        TextSuchen();
        return;
    }
    searchFrom(true);
}

bool TovkDBGrid::locateIncremental(int column, const QString &Text)
{
    const DataSetTableModel *data = model();
    // An empty text is refused because every cell starts with it.
    if (!data || column < 0 || column >= data->columnCount() || Text.isEmpty())
        return false;
    // The records as the grid orders them: the data set's own order is the server's, not the one shown.
    const int records = m_chain->recordCount();
    for (int position = 0; position < records; ++position) {
        const QModelIndex cell = data->index(m_chain->sourceRowAtPosition(position), column);
        if (cell.data(Qt::DisplayRole).toString().startsWith(Text, Qt::CaseInsensitive)) {
            focusPosition(position);
            return true;
        }
    }
    return false;
}

void TovkDBGrid::searchFrom(bool continued)
{
    // The run goes over the records that pass the view's filter, in view order, group rows left out.
    const DataSetTableModel *data = model();
    const int column = m_search.SearchCol;
    const int records = m_chain->recordCount();
    const bool someFilteredOut = records < data->rowCount();
    const int start = focusedPosition();
    const int found = runGridSearch(
        m_search, start, records, continued,
        [&](int position) {
            return data->index(m_chain->sourceRowAtPosition(position), column).data(Qt::DisplayRole).toString();
        },
        [&] {
            if (someFilteredOut)
                WriteLogLine(QStringLiteral("Grid-TextSuchen: gehe auf ersten Knoten, restliche Datensaetze werden "
                                            "nicht durchsucht"),
                    QStringLiteral("DEBUG"));
        });
    if (found < 0 && !continued)
        ShowInfo(QStringLiteral("Suchtext '") + m_search.sSearchStrUser + QStringLiteral("' wurde nicht gefunden"));
    // Without a hit the focus goes back to the start position; a negative one leaves it alone.
    m_search.SearchRow = found >= 0 ? found : start;
    if (m_search.SearchRow >= 0)
        focusPosition(m_search.SearchRow);
}
