// The grid's column width commands.
#include "lib/controls/EventGuard.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/ovkDBGrid.h"
#include "platform/core/Exception.h"

#include <QHeaderView>
#include <QTableView>

namespace {

// Best-fit runs platform code; its failure is reported with the source and becomes -1.
template <class Work> int fitReported(const QString &source, Work &&work)
{
    // The message is shown before -1 is returned, so callers need not report again. Exceptions of
    // other types pass through to the caller.
    try {
        work();
        return 0;
    } catch (const Exception &E) {
        ShowException(E, nullptr, source);
    } catch (const std::exception &e) {
        ShowException(Exception(QString::fromLocal8Bit(e.what())), nullptr, source);
    }
    return -1;
}

} // namespace

// Returns 0 on success, -2 for an index outside the model, and -1 both for a nonzero status and
// for a failed fit.
int TovkDBGrid::CalcOptWidthColumn(int _ColumnIndex)
{
    if (StatusIntern() != 0)
        return -1;
    if (_ColumnIndex < 0 || _ColumnIndex >= m_view->model()->columnCount()) {
        ShowError(QStringLiteral("CalcOptWidthColumn : ungueltiger Column-Index : ") + QString::number(_ColumnIndex));
        return -2;
    }
    const int result
        = fitReported(QStringLiteral("TovkDBGrid.CalcOptWidthColumn (") + QString::number(_ColumnIndex) + u')', [&] {
              // A section in stretch mode ignores widths set by code, so the mode is changed
              // before the resize.
              m_view->horizontalHeader()->setSectionResizeMode(_ColumnIndex, QHeaderView::Interactive);
              m_view->resizeColumnToContents(_ColumnIndex);
          });
    // Runs after a failed fit too, since the resize mode may have changed by then.
    AdjustFilterGrid(adjReas_ColWidthChanged);
    return result;
}

int TovkDBGrid::CalcOptWidthAllColumns(int)
{
    if (StatusIntern() != 0)
        return -1;
    // Fitting the columns into the grid and giving each its best width exclude each other, so that
    // option is switched off first; the other options stay.
    SetovkGridOptions(fovkGridOptions & ~TOvkGridOptions(ovkFitColumnsInGridActive));
    const int result = fitReported(QStringLiteral("TovkDBGrid.CalcOptWidthAllColumns"), [&] {
        m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        m_view->resizeColumnsToContents();
    });
    AdjustFilterGrid(adjReas_ColWidthChanged);
    return result;
}

// Only sets the option and adjusts the filter grid; no width is calculated here, and the result is
// always 0.
int TovkDBGrid::CalcColumnsFitInGrid(int)
{
    SetovkGridOptions(fovkGridOptions | ovkFitColumnsInGridActive);
    AdjustFilterGrid(adjReas_ColWidthChanged);
    return 0;
}
