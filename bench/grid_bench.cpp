// The data grid against a plain table model over a vector of fetched values in the same kind of table view, painted
// offscreen: binding 1,000,000 rows of 10 columns, the first paint, Ctrl+End and the paint of the last page; and
// a data request of 100,000 rows of 20 columns through the framework's data layer up to the first paint, against
// a raw libpq fetch into the vector. Then 100,000 rows grouped by one column with count and sum against the same
// GROUP BY on the server (and the million rows by an integer column and by a text column of 100 towns), and sorted by a
// text column against std::sort with the same German collator. Last the million rows filtered with LIKE by the data set
// against a plain scan of the fetched texts with the same pattern, and the tree fields of a tree list recalculated over
// 100,000 rows against the same over a quarter of them.
#include "BenchConnection.h"
#include "BenchDatabase.h"
#include "BenchPlainTable.h"
#include "BenchRatio.h"
#include "BenchReference.h"

#include "lib/data/DataSetGuards.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/grid/ovkDBTreeList.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSource.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCollator>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

namespace {

constexpr int millionRows = 1000000;
constexpr int requestRows = 100000;
constexpr char millionTable[] = "bench_grid_million";
constexpr char requestTable[] = "bench_grid_rows";
// Ten of the twenty columns: texts with and without umlauts, numbers, a timestamp and integers.
constexpr char tenColumns[] = "id, t1, t2, t3, n1, n2, d1, i1, i2, t8";
constexpr int viewWidth = 1200;
constexpr int viewHeight = 800;

QString selectFrom(const char *columns, const char *table)
{
    return QStringLiteral("select %1 from %2 order by id").arg(QLatin1String(columns), QLatin1String(table));
}

// --- The plain side ------------------------------------------------------------------------------------------

// --- Painting ------------------------------------------------------------------------------------------------

// A top-level widget of the bench's size that is shown (so the view lays out and paints) but never mapped: every
// paint is the one the bench asks for.
template <class Widget> std::unique_ptr<Widget> shownWidget()
{
    auto widget = std::make_unique<Widget>();
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->resize(viewWidth, viewHeight);
    widget->show();
    QCoreApplication::processEvents();
    return widget;
}

// A table view that looks like the grid's: one line per row, the columns share the width, a narrow row
// indicator.
std::unique_ptr<QTableView> shownPlainView()
{
    auto view = shownWidget<QTableView>();
    view->setWordWrap(false);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view->verticalHeader()->setFixedWidth(12);
    return view;
}

// Counts the paints of a widget.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget &widget)
        : m_widget(widget)
    {
        m_widget.installEventFilter(this);
    }
    ~PaintCount() override { m_widget.removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }

private:
    QWidget &m_widget;
};

// The events waiting run: the view's pending layout, then the paint it asked for (the widget is shown, so Qt
// paints it into its offscreen backing store). A view that did not paint fails the bench.
void paint(QAbstractItemView &view)
{
    const PaintCount paints(*view.viewport());
    QCoreApplication::processEvents();
    if (paints.count == 0)
        benchFail(QStringLiteral("the view was not painted"));
}

// The user tabs into the view (its first cell becomes current, as on any focus without a current cell) and
// presses Ctrl+End.
void pressCtrlEnd(QTableView &view)
{
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&view, &focus);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::sendEvent(&view, &press);
}

void checkOnLastRow(const QTableView &view, int rows)
{
    const QScrollBar *bar = view.verticalScrollBar();
    if (view.currentIndex().row() != rows - 1 || bar->value() != bar->maximum() || bar->maximum() == 0)
        benchFail(QStringLiteral("Ctrl+End did not show the last row: current %1, scrolled to %2 of %3")
                      .arg(view.currentIndex().row())
                      .arg(bar->value())
                      .arg(bar->maximum()));
}

// --- Data set ------------------------------------------------------------------------------------------------

// A client data set on p0 of the bench connection.
class BenchDataSet {
public:
    BenchDataSet()
    {
        cds.setRemoteServer(&connection.conn);
        cds.setProviderName(QStringLiteral("p0"));
        source.setDataSet(&cds);
    }
    // What the data-request layer does before an open: an empty parameter queue, p0's answer as the command text.
    void open(const QString &sql, int rows)
    {
        connection.conn.setParam(QString(), QString());
        cds.setCommandText(cds.DataRequest(sql).toString());
        cds.Open();
        if (cds.RecordCount() != rows)
            benchFail(QStringLiteral("the data set does not hold every row"));
    }

    BenchConnection connection;
    TovkClientDataSet cds;
    TDataSource source;
};

// --- 1,000,000 rows: bind, first paint, Ctrl+End, last page ----------------------------------------------------

constexpr double browseGoal = 1.3;

void benchBrowse(int repetitions)
{
    const QString sql = selectFrom(tenColumns, millionTable);
    BenchDataSet data;
    data.open(sql, millionRows);
    PGconn *raw = benchConnect();
    PlainTableModel plain;
    plain.setRows(FetchedRows(raw, sql));
    PQfinish(raw);

    std::unique_ptr<TovkDBGrid> grid;
    std::unique_ptr<QTableView> view;
    const auto browseGrid = [&] {
        grid->setDataSource(&data.source);
        paint(*grid->view());
        pressCtrlEnd(*grid->view());
        paint(*grid->view());
        checkOnLastRow(*grid->view(), millionRows);
        if (data.cds.RecNo() != millionRows)
            benchFail(QStringLiteral("the data set's cursor did not follow Ctrl+End"));
    };
    const auto browsePlain = [&] {
        view->setModel(&plain);
        paint(*view);
        pressCtrlEnd(*view);
        paint(*view);
        checkOnLastRow(*view, millionRows);
    };
    benchRatio("grid/browse_1m",
        { { "grid", browseGrid,
              [&] {
                  grid.reset();
                  data.cds.First();
                  grid = shownWidget<TovkDBGrid>();
              } },
            { "plain model", browsePlain,
                [&] {
                    view.reset();
                    view = shownPlainView();
                } } },
        repetitions, browseGoal);
}

// --- 100,000 rows, all loaded: data request to first paint -----------------------------------------------------

constexpr double requestGoal = 1.1;

// The plain model in a view of its own, shown.
struct PlainSide {
    PlainSide() { view->setModel(&model); }

    PlainTableModel model;
    const std::unique_ptr<QTableView> view = shownPlainView();
};

// The query's rows fetched into the plain model and painted; before each run the view is emptied and painted
// empty, so that every run starts from an empty view.
BenchVariant fetchAndPaint(const char *name, PlainSide &plain, PGconn *raw, const QString &sql)
{
    return { name,
        [&plain, raw, sql] {
            plain.model.setRows(FetchedRows(raw, sql));
            paint(*plain.view);
        },
        [&plain] {
            plain.model.setRows(FetchedRows());
            paint(*plain.view);
        } };
}

void benchRequest(int repetitions)
{
    const QString sql = selectFrom("*", requestTable);
    BenchDataSet data;
    const auto grid = shownWidget<TovkDBGrid>();
    grid->setDataSource(&data.source);
    grid->SetovkGridOptions(grid->ovkGridOptions() | ovkLoadAllRecords);
    PGconn *raw = benchConnect();
    PlainSide plain;

    // The grid's data set is closed and painted empty between the runs, as is the plain side.
    benchRatio("grid/request_100k",
        { { "grid, all records loaded",
              [&] {
                  data.open(sql, requestRows);
                  paint(*grid->view());
              },
              [&] {
                  data.cds.Close();
                  paint(*grid->view());
              } },
            fetchAndPaint("raw libpq, plain model", plain, raw, sql) },
        repetitions, requestGoal);
    PQfinish(raw);
}

// --- Rows grouped, with count and sum -------------------------------------------------------------------------

// A grid over all rows of a query, shown.
struct LoadedGrid {
    explicit LoadedGrid(const QString &sql = selectFrom("*", requestTable), int rows = requestRows)
    {
        data.open(sql, rows);
        grid->setDataSource(&data.source);
        grid->SetovkGridOptions(grid->ovkGridOptions() | ovkLoadAllRecords);
        paint(*grid->view());
    }
    int column(const char *fieldName) const { return grid->FindColumnByFieldName(QLatin1String(fieldName), true); }

    BenchDataSet data;
    std::unique_ptr<TovkDBGrid> grid = shownWidget<TovkDBGrid>();
};

// The sum over a numeric column.
constexpr char sumColumn[] = "n1";
// A hundred towns as the million rows' text column to group by.
constexpr char townColumn[] = "town";
constexpr char townExpression[] = "('Stadt ' || id % 100)::varchar(40)";

struct GroupCase {
    const char *path;
    const char *table;
    // The grid's field and the server's expression of it.
    const char *field;
    const char *expression;
    int groups;
    double goal;
};

constexpr GroupCase group100k { "grid/group_100k", requestTable, "i2", "i2", 13, 1.5 };
constexpr GroupCase group1m { "grid/group_1m", millionTable, "i2", "i2", 13, 2 };
constexpr GroupCase groupText1m { "grid/group_text_1m", millionTable, townColumn, townExpression, 100, 2 };

void benchGrouping(LoadedGrid &loaded, const GroupCase &c, int repetitions)
{
    TovkDBGrid &grid = *loaded.grid;
    const int group = loaded.column(c.field);
    const QList<GridSummaryItem> summaries = { { group, GridSummaryKind::Count, QString() },
        { loaded.column(sumColumn), GridSummaryKind::Sum, QString() } };
    const QString sql = QStringLiteral("select %1, count(*), sum(%2) from %3 group by 1 order by 1")
                            .arg(QLatin1String(c.expression), QLatin1String(sumColumn), QLatin1String(c.table));
    PGconn *raw = benchConnect();
    PlainSide plain;

    // The grid's group rows compute their summaries as they are painted; all groups start collapsed, so every
    // shown group's summaries are computed.
    benchRatio(c.path,
        { { "grid, grouped with count and sum",
              [&] {
                  grid.setGroupSummaryItems(group, summaries);
                  grid.setGroupColumns({ group });
                  paint(*grid.view());
                  if (!grid.isGroupRow(0) || grid.view()->model()->rowCount() != c.groups)
                      benchFail(QStringLiteral("the grid shows no groups"));
              },
              [&] {
                  grid.setGroupColumns({});
                  grid.setGroupSummaryItems(group, {});
                  paint(*grid.view());
              } },
            fetchAndPaint("GROUP BY on the server, plain model", plain, raw, sql) },
        repetitions, c.goal);
    PQfinish(raw);
}

void benchGroupingRequestRows(int repetitions)
{
    LoadedGrid loaded;
    benchGrouping(loaded, group100k, repetitions);
}

void benchGroupingMillion(int repetitions)
{
    const QString columns
        = QStringLiteral("id, i2, %1, %2 as %3")
              .arg(QLatin1String(sumColumn), QLatin1String(townExpression), QLatin1String(townColumn));
    LoadedGrid loaded(selectFrom(columns.toLatin1().constData(), millionTable), millionRows);
    benchGrouping(loaded, group1m, repetitions);
    benchGrouping(loaded, groupText1m, repetitions);
}

// --- 100,000 rows sorted by a text column ----------------------------------------------------------------------

constexpr double sortGoal = 1.0;
// "Müller <id>": umlauts, and an order of its own that is not the table's.
constexpr char sortColumn[] = "t2";

QCollator germanCaseInsensitive()
{
    QCollator collator { QLocale(QStringLiteral("de_DE")) };
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

void checkSorted(const TovkDBGrid &grid, int column, const QCollator &collator)
{
    const QAbstractItemModel *rows = grid.view()->model();
    for (int row = 1; row < rows->rowCount(); ++row)
        if (collator.compare(rows->index(row - 1, column).data().toString(), rows->index(row, column).data().toString())
            > 0)
            benchFail(QStringLiteral("the grid's rows are not in the collator's order at row %1").arg(row));
}

void benchSorting(int repetitions)
{
    LoadedGrid loaded;
    TovkDBGrid &grid = *loaded.grid;
    const int column = loaded.column(sortColumn);
    const QCollator collator = germanCaseInsensitive();
    std::vector<QString> texts;
    {
        PGconn *raw = benchConnect();
        const FetchedRows fetched(raw, selectFrom(sortColumn, requestTable));
        PQfinish(raw);
        for (int row = 0; row < fetched.rowCount(); ++row)
            texts.push_back(fetched.cell(row, 0));
    }
    std::vector<int> order(texts.size());

    benchRatio("grid/sort_100k",
        { { "grid, sorted by a text column",
              [&] {
                  grid.setSortColumns({ { column, Qt::AscendingOrder } });
              },
              [&] {
                  grid.setSortColumns({});
                  paint(*grid.view());
              } },
            { "std::sort with the collator",
                [&] {
                    std::sort(order.begin(), order.end(),
                        [&](int a, int b) { return collator.compare(texts[size_t(a)], texts[size_t(b)]) < 0; });
                    benchSink = benchSink + order.front();
                },
                [&] { std::iota(order.begin(), order.end(), 0); } } },
        repetitions, sortGoal);
    checkSorted(grid, column, collator);
}

// --- 1,000,000 rows filtered with LIKE ---------------------------------------------------------------------------

constexpr double filterGoal = 1.5;
// What the filter row sets for a text typed with a wildcard; one row in nine matches.
constexpr char likeFilter[] = "T2 like 'Müller 1%'";
constexpr char likeRegex[] = "Müller 1.*";

void benchFilterLike(int repetitions)
{
    BenchDataSet data;
    data.open(selectFrom("id, t2", millionTable), millionRows);
    PGconn *raw = benchConnect();
    const FetchedRows fetched(raw, selectFrom("t2", millionTable));
    PQfinish(raw);
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(QString::fromUtf8(likeRegex)),
        QRegularExpression::DotMatchesEverythingOption);
    int filtered = 0;
    int scanned = 0;

    // The plain side makes each value's text from the fetched bytes, as the data set does, and matches it.
    benchRatio("grid/filter_like_1m",
        { { "data-set filter",
              [&] {
                  data.cds.setFilter(QString::fromUtf8(likeFilter));
                  data.cds.setFiltered(true);
                  filtered = data.cds.RecordCount();
              },
              [&] { data.cds.setFiltered(false); } },
            { "plain scan with the same pattern",
                [&] {
                    scanned = 0;
                    for (int row = 0; row < fetched.rowCount(); ++row)
                        scanned += pattern.match(fetched.cell(row, 0)).hasMatch();
                } } },
        repetitions, filterGoal);
    if (filtered != scanned || filtered == 0)
        benchFail(QStringLiteral("the filter kept %1 rows, the plain scan %2").arg(filtered).arg(scanned));
}

// --- "Treefelder neu berechnen (alle)" over 25,000 and 100,000 rows -------------------------------------------

constexpr double treeGoal = 4.5;
constexpr int treeRows = 100000;
// Ten children under each node, the rows in the data set's order of keys.
constexpr int treeFanOut = 10;

// A tree list over an in-memory data set of tree rows whose tree fields are all wrong before each run.
class BenchTree {
public:
    explicit BenchTree(int rows)
    {
        for (const char *name : { "SID", "TV_OWN", "TV_LVL", "TV_POS", "TV_HC" })
            cds.FieldDefs().Add(QLatin1String(name), TFieldType::ftInteger);
        cds.FieldDefs().Add(QStringLiteral("TV_CODE"), TFieldType::ftString, 60);
        cds.CreateDataSet();
        for (int sid = 1; sid <= rows; ++sid) {
            cds.Append();
            cds.FieldByName(QStringLiteral("SID"))->setAsInteger(sid);
            cds.FieldByName(QStringLiteral("TV_OWN"))->setAsInteger(sid <= treeFanOut ? -1 : (sid - 1) / treeFanOut);
            cds.Post();
        }
        cds.First();
        source.setDataSet(&cds);
        tree.ovkTreeFieldParams()->Enabled = true;
        tree.ovkTreeFieldParams()->SortFieldEnabled = true;
        tree.setKeyField(QStringLiteral("SID"));
        tree.setParentField(QStringLiteral("TV_OWN"));
        tree.setDataSource(&source);
    }

    void spoil()
    {
        const ControlsDisabled frozen(&cds);
        for (cds.First(); !cds.Eof(); cds.Next()) {
            cds.Edit();
            for (const char *name : { "TV_LVL", "TV_POS", "TV_HC", "TV_CODE" })
                cds.FieldByName(QLatin1String(name))->Clear();
            cds.Post();
        }
        cds.First();
    }

    void recalc()
    {
        tree.CalcLevelAll();
        cds.Last();
        if (cds.FieldByName(QStringLiteral("TV_CODE"))->AsString().isEmpty())
            benchFail(QStringLiteral("the tree fields were not recalculated"));
    }

    TovkClientDataSet cds;
    TovkDatasource source;
    TovkDBTreeList tree;
};

void benchTreeRecalc(int repetitions)
{
    BenchTree large(treeRows);
    BenchTree small(treeRows / 4);
    const std::vector<double> medians = runInterleaved("grid/tree_recalc_100k",
        { { "100,000 rows", [&] { large.recalc(); }, [&] { large.spoil(); } },
            { "25,000 rows", [&] { small.recalc(); }, [&] { small.spoil(); } } },
        repetitions);
    printRatio("grid/tree_recalc_100k", medians[0] / medians[1], treeGoal);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    createBenchRows(QLatin1String(requestTable), requestRows);
    benchRequest(11);
    benchGroupingRequestRows(7);
    benchSorting(7);
    benchTreeRecalc(5);
    createBenchRows(QLatin1String(millionTable), millionRows);
    benchBrowse(5);
    benchFilterLike(5);
    benchGroupingMillion(5);
    benchExec(QStringLiteral("DROP TABLE ") + QLatin1String(millionTable));
    return 0;
}
