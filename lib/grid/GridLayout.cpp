#include "lib/grid/GridLayout.h"

#include "lib/controls/ComponentFinding.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/grid/ovkDBGrid.h"
#include "platform/ini/ovkIniFile.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <limits>

namespace {

constexpr int LAYOUT_VERSION = 1;
// Far beyond any screen, yet small enough that the header's sums of widths cannot overflow.
constexpr int MAX_LAYOUT_WIDTH = 100000;

const QChar QUOTE = u'"';
const QChar ESCAPE = u'\\';

// A text that a trimmed ini line would not give back unchanged (blanks at its ends, line breaks, a leading quote)
// is written in quotes with backslash escapes; every other text as it is.
bool isPlainValue(const QString &text)
{
    return text == text.trimmed() && !text.contains(u'\r') && !text.contains(u'\n') && !text.startsWith(QUOTE);
}

QString quotedValue(const QString &text)
{
    if (isPlainValue(text))
        return text;
    QString quoted = QString(QUOTE);
    for (const QChar c : text) {
        if (c == u'\r')
            quoted += QStringLiteral("\\r");
        else if (c == u'\n')
            quoted += QStringLiteral("\\n");
        else if (c == QUOTE || c == ESCAPE)
            quoted += QString(ESCAPE) + c;
        else
            quoted += c;
    }
    return quoted + QUOTE;
}

// The text of quotedValue; a value that is not a complete quoted text is taken as it stands.
QString unquotedValue(const QString &value)
{
    if (value.size() < 2 || !value.startsWith(QUOTE) || !value.endsWith(QUOTE))
        return value;
    QString text;
    for (qsizetype i = 1; i < value.size() - 1; ++i) {
        QChar c = value.at(i);
        if (c == QUOTE)
            return value;
        if (c == ESCAPE) {
            if (++i >= value.size() - 1)
                return value;
            c = value.at(i);
            text += c == u'r' ? QChar(u'\r') : c == u'n' ? QChar(u'\n') : c;
            continue;
        }
        text += c;
    }
    return text;
}

QHeaderView *header(const TovkDBGrid &grid)
{
    return grid.view()->horizontalHeader();
}

// A hidden column keeps the width it had when it was shown, which the header only tells while it is shown.
int columnWidth(const TovkDBGrid &grid, int column)
{
    QHeaderView *h = header(grid);
    if (!h->isSectionHidden(column))
        return h->sectionSize(column);
    const bool updates = h->updatesEnabled();
    h->setUpdatesEnabled(false);
    h->showSection(column);
    const int width = h->sectionSize(column);
    h->hideSection(column);
    h->setUpdatesEnabled(updates);
    return width;
}

void writeColumn(const TovkDBGrid &grid, int column, const QString &section, TCustomIniFile &ini)
{
    const QHeaderView *h = header(grid);
    ini.WriteString(section, QStringLiteral("Caption"),
        quotedValue(grid.view()->model()->headerData(column, Qt::Horizontal).toString()));
    ini.WriteInteger(section, QStringLiteral("Index"), h->visualIndex(column));
    ini.WriteInteger(section, QStringLiteral("Width"), columnWidth(grid, column));
    ini.WriteBool(section, QStringLiteral("Visible"), !h->isSectionHidden(column));
}

// Reads one value of a column section; a key that is there but cannot be read warns and counts as missing.
class ColumnSectionReader {
public:
    ColumnSectionReader(const TovkDBGrid &grid, const TCustomIniFile &ini, const QString &section)
        : m_grid(grid)
        , m_ini(ini)
        , m_section(section)
    {
    }

    bool has(const QString &key) const { return m_ini.ValueExists(m_section, key); }
    QString text(const QString &key) const { return unquotedValue(m_ini.ReadString(m_section, key, QString())); }

    bool integer(const QString &key, int min, int max, int *value) const
    {
        if (!has(key))
            return false;
        bool ok = false;
        const int number = m_ini.ReadString(m_section, key, QString()).toInt(&ok);
        if (ok && number >= min && number <= max) {
            *value = number;
            return true;
        }
        warnUnreadable(key);
        return false;
    }

    bool flag(const QString &key, bool *value) const
    {
        int number = 0;
        if (!integer(key, 0, 1, &number))
            return false;
        *value = number == 1;
        return true;
    }

private:
    void warnUnreadable(const QString &key) const
    {
        IntWarning(QStringLiteral("TovkDBGrid.SetLayout : ungueltiger Wert in [") + m_section + QStringLiteral("] ")
                + key + QLatin1Char('=') + m_ini.ReadString(m_section, key, QString()),
            &m_grid);
    }

    const TovkDBGrid &m_grid;
    const TCustomIniFile &m_ini;
    QString m_section;
};

// Applies caption, width and visibility; returns the stored position, -1 without one.
int readColumn(TovkDBGrid &grid, int column, const ColumnSectionReader &reader)
{
    if (reader.has(QStringLiteral("Caption")))
        grid.view()->model()->setHeaderData(column, Qt::Horizontal, reader.text(QStringLiteral("Caption")));
    int width = 0;
    if (reader.integer(QStringLiteral("Width"), 0, MAX_LAYOUT_WIDTH, &width))
        grid.view()->setColumnWidth(column, width);
    bool visible = true;
    if (reader.flag(QStringLiteral("Visible"), &visible))
        grid.view()->setColumnHidden(column, !visible);
    int position = -1;
    reader.integer(QStringLiteral("Index"), 0, std::numeric_limits<int>::max(), &position);
    return position;
}

// Columns are moved in the order of their stored positions, so each move leaves the earlier ones in place.
void applyPositions(TovkDBGrid &grid, QList<std::pair<int, int>> positionAndColumn)
{
    std::stable_sort(positionAndColumn.begin(), positionAndColumn.end(),
        [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[position, column] : std::as_const(positionAndColumn))
        moveGridColumn(grid, column, position);
}

// The sections of the text under the view's column prefix that no column of the grid has.
void warnUnknownColumns(
    const TovkDBGrid &grid, const QStringList &columnSections, const QString &viewSection, const TCustomIniFile &ini)
{
    const QString prefix = viewSection + QStringLiteral("_Col_");
    QStringList sections;
    ini.ReadSections(sections);
    for (const QString &section : std::as_const(sections)) {
        if (!section.startsWith(prefix, Qt::CaseInsensitive) || columnSections.contains(section, Qt::CaseInsensitive))
            continue;
        IntWarning(QStringLiteral("TovkDBGrid.SetLayout : Die Spalte '") + section.mid(prefix.size())
                + QStringLiteral("' wurde nicht in der aktuellen Spaltenliste gefunden"),
            &grid);
    }
}

} // namespace

QString gridLayoutFormPrefix(const TovkDBGrid &Grid)
{
    const QWidget *form = ctrlGetForm(&Grid);
    return form && !form->objectName().isEmpty() ? form->objectName() + QLatin1Char('.') : QString();
}

QString gridLayoutViewSection(const TovkDBGrid &Grid, const QString &Path)
{
    return gridLayoutFormPrefix(Grid) + Path;
}

void storeGridView(const TovkDBGrid &Grid, const QStringList &ColumnNames, const QString &Path, TCustomIniFile &Ini)
{
    const QString view = gridLayoutViewSection(Grid, Path);
    Ini.WriteInteger(view, QStringLiteral("Version"), LAYOUT_VERSION);
    for (int column = 0; column < ColumnNames.size(); ++column) {
        const QString section = gridLayoutFormPrefix(Grid) + ColumnNames.at(column);
        try {
            writeColumn(Grid, column, section, Ini);
        } catch (const EIniFileException &e) {
            // A field name that cannot name a section: the other columns are still stored.
            Ini.EraseSection(section);
            IntWarning(QStringLiteral("TovkDBGrid.GetLayout : ") + e.message(), &Grid);
        }
    }
}

void restoreGridView(TovkDBGrid &Grid, const QStringList &ColumnNames, const QString &Path, const TCustomIniFile &Ini)
{
    QStringList sections;
    QList<std::pair<int, int>> positions;
    for (int column = 0; column < ColumnNames.size(); ++column) {
        sections << gridLayoutFormPrefix(Grid) + ColumnNames.at(column);
        if (!Ini.SectionExists(sections.last()))
            continue;
        const int position = readColumn(Grid, column, ColumnSectionReader(Grid, Ini, sections.last()));
        if (position >= 0)
            positions.append({ position, column });
    }
    applyPositions(Grid, positions);
    warnUnknownColumns(Grid, sections, gridLayoutViewSection(Grid, Path), Ini);
}

bool readLayoutWidth(const QString &Text, int *Width)
{
    bool ok = false;
    const int width = Text.trimmed().toInt(&ok);
    if (!ok || width < 0 || width > MAX_LAYOUT_WIDTH)
        return false;
    *Width = width;
    return true;
}

void moveGridColumn(TovkDBGrid &Grid, int Column, int Position)
{
    QHeaderView *h = header(Grid);
    if (Column < 0 || Column >= h->count())
        return;
    h->moveSection(h->visualIndex(Column), qBound(0, Position, h->count() - 1));
}
