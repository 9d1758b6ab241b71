/*
 * Applies a layout text of the older format to a grid, line by line, with a small state machine. A
 * header line selects the section, and the key lines after it go to the reader for that section,
 * which changes the grid at once. Only the group-by box is held back until finish(). Unknown or
 * unreadable entries give a warning and are skipped, while a broken band or column header ends the
 * reading. The caller must run finish() after the last line, even when reading stopped early.
 */
#include "lib/grid/GridOldLayout.h"

#include "lib/foundation/qzvMessages.h"
#include "lib/grid/GridLayout.h"
#include "lib/grid/ovkDBGrid.h"
#include "platform/core/LineBreak.h"
#include "platform/dataset/DataSetTableModel.h"

#include <QTableView>

#include <optional>

namespace {

// Longer values are cut to this many characters before they are interpreted, captions included.
constexpr int MAX_VALUE_LENGTH = 255;

// Grid keys of the older format that no longer mean anything.
const QStringList IGNORED_GRID_KEYS = { QStringLiteral("ShowGrid"), QStringLiteral("ShowPreviewGrid"),
    QStringLiteral("BandRowCount"), QStringLiteral("DefaultRowHeight"), QStringLiteral("HeaderPanelRowCount"),
    QStringLiteral("ShowNewItemRow"), QStringLiteral("ShowRowFooter"), QStringLiteral("ShowSummaryFooter"),
    QStringLiteral("AutoHeight"), QStringLiteral("SortOnIncSearch"), QStringLiteral("SortGotoTop"),
    QStringLiteral("HeaderColor"), QStringLiteral("Color"), QStringLiteral("HeaderFont"), QStringLiteral("Font") };

// Blanks around the number are accepted; an empty text, other characters or an overflow give
// nullopt.
std::optional<int> integerOf(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Holds the section being read and its column between calls of readLine. One object serves one
// text, and the lines must come in their order.
class OldLayoutReader {
public:
    // Builds the header texts once. The path Main gives [\Main] as a complete line, but
    // [\Main\Band\Band and [\Main\Columns\Main_Col_ only as beginnings, with the band number or
    // field name and the bracket still to follow.
    OldLayoutReader(TovkDBGrid &grid, const QString &path)
        : m_grid(grid)
        , m_gridHeader(QStringLiteral("[\\") + path + QLatin1Char(']'))
        , m_bandHeader(QStringLiteral("[\\") + path + QStringLiteral("\\Band\\Band"))
        , m_columnHeader(QStringLiteral("[\\") + path + QStringLiteral("\\Columns\\") + path + QStringLiteral("_Col_"))
    {
    }

    // False when reading has to stop.
    bool readLine(const QString &line)
    {
        if (line.isEmpty()) {
            m_state = State::None;
            return true;
        }
        // Tested before the state, so a header is recognised inside any section.
        if (line.startsWith(QStringLiteral("[\\")))
            return readHeader(line);
        // Splits at the first equals sign, so Caption=a=b gives the value a=b. A line without one
        // is a key with an empty value.
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq < 0 ? line : line.left(eq);
        const QString value = eq < 0 ? QString() : line.mid(eq + 1).left(MAX_VALUE_LENGTH);
        switch (m_state) {
        // Also reached after a header that was not recognised: the lines of its section are then
        // reported one by one and not applied.
        case State::None:
            warn(QStringLiteral("unerwartetes token : ") + line);
            break;
        case State::Grid:
            readGridKey(key, value);
            break;
        case State::Band:
            break;
        case State::Column:
            // The column is -1 when the header named an unknown field. That was reported once
            // there, so the keys are passed over silently.
            if (m_column >= 0)
                readColumnKey(key, value);
            break;
        }
        return true;
    }

    // The group-by box comes after the fit, whatever their order in the text: setting the options hides the box.
    void finish()
    {
        // Without a ShowGroupPanel key in the text the box is not touched here.
        if (m_showGroupPanel)
            m_grid.setShowGroupPanel(*m_showGroupPanel);
    }

private:
    enum class State { None, Grid, Band, Column };

    void warn(const QString &text) const { IntWarning(QStringLiteral("TovkDBGrid.LoadOldLayout : ") + text, &m_grid); }

    // A header also ends the section before it, should the empty line be missing.
    bool readHeader(const QString &line)
    {
        m_state = State::None;
        // The grid header has to match as a whole line, the other two only by their beginning.
        if (line == m_gridHeader) {
            m_state = State::Grid;
            return true;
        }
        if (line.startsWith(m_bandHeader))
            return readBandHeader(line.mid(m_bandHeader.size()));
        if (line.startsWith(m_columnHeader))
            return readColumnHeader(line.mid(m_columnHeader.size()));
        // An unrecognised header does not stop the reading; the state stays None until the next
        // known one.
        warn(QStringLiteral("unerwartetes token : ") + line);
        return true;
    }

    // The name up to the closing bracket; without one, the warning and nothing.
    std::optional<QString> nameInBrackets(const QString &rest, const QString &what) const
    {
        const qsizetype close = rest.indexOf(u']');
        if (close >= 0)
            return rest.left(close);
        warn(QStringLiteral("Fehler beim Ermitteln der ") + what + QStringLiteral(", schliessende Klammer fehlt"));
        return std::nullopt;
    }

    bool readBandHeader(const QString &rest)
    {
        const std::optional<QString> number = nameInBrackets(rest, QStringLiteral("Band-Nummer"));
        if (!number)
            return false;
        const std::optional<int> band = integerOf(*number);
        if (!band) {
            warn(QStringLiteral("Fehler beim Ermitteln der Band-Nummer, kein Integer"));
            return false;
        }
        // Only a warning: the keys of band sections are skipped whatever the number, so the rest
        // can still be applied.
        if (*band != 0)
            warn(QStringLiteral("es werden keine Grids mit mehreren Baendern unterstuetzt"));
        m_state = State::Band;
        return true;
    }

    bool readColumnHeader(const QString &rest)
    {
        const std::optional<QString> field = nameInBrackets(rest, QStringLiteral("Spalte"));
        if (!field)
            return false;
        m_column = m_grid.FindColumnByFieldName(*field, false);
        if (m_column < 0)
            warn(QStringLiteral("Die Spalte '") + *field
                + QStringLiteral("' wurde nicht in der aktuellen Spaltenliste gefunden"));
        // Set even for an unknown field, because with the state None every key of the section
        // would give a warning of its own.
        m_state = State::Column;
        return true;
    }

    void readGridKey(const QString &key, const QString &value)
    {
        if (key == QStringLiteral("ShowGroupPanel")) {
            m_showGroupPanel = value == QStringLiteral("1");
        } else if (key == QStringLiteral("FitColumnsInGrid")) {
            // Takes effect at once, unlike the group-by box above. Any value other than 1 switches
            // the fit off.
            m_grid.SetovkGridOptions(
                m_grid.ovkGridOptions().setFlag(ovkFitColumnsInGridActive, value == QStringLiteral("1")));
        } else if (!IGNORED_GRID_KEYS.contains(key)) {
            warn(QStringLiteral("unerwartetes Schluesselwort : ") + key);
        }
    }

    // Applies one key to the current column; m_column must be valid here, which readLine checks.
    // Keys not named below are ignored without a warning, unlike unknown grid keys.
    void readColumnKey(const QString &key, const QString &value)
    {
        if (key == QStringLiteral("Visible")) {
            // Any value but 1 hides the column, an empty one too.
            m_grid.view()->setColumnHidden(m_column, value != QStringLiteral("1"));
        } else if (key == QStringLiteral("Index")) {
            // The move happens right away, so each one starts from the order that the columns
            // before it in the text have left.
            if (const std::optional<int> index = integerOf(value))
                moveGridColumn(m_grid, m_column, *index);
            else
                warn(QStringLiteral("kein IntegerWert fuer SpaltenIndex : ") + value);
        } else if (key == QStringLiteral("Width")) {
            int width = 0;
            if (readLayoutWidth(value, &width))
                m_grid.view()->setColumnWidth(m_column, width);
            else
                warn(QStringLiteral("kein IntegerWert fuer Spaltenbreite : ") + value);
        } else if (key == QStringLiteral("GroupIndex")) {
            const std::optional<int> index = integerOf(value);
            if (!index)
                warn(QStringLiteral("kein IntegerWert fuer GruppenIndex : ") + value);
            else if (*index >= 0)
                groupAt(*index);
        } else if (key == QStringLiteral("Caption")) {
            m_grid.dataModel()->setHeaderData(m_column, Qt::Horizontal, value);
        } else if (key == QStringLiteral("ColIndex")) {
            // The value is only checked for being a number and has no effect on the grid.
            if (!integerOf(value))
                warn(QStringLiteral("kein IntegerWert fuer ColIndex : ") + value);
        }
    }

    // The column becomes the group column at that place (at most the last).
    void groupAt(int index)
    {
        QList<int> groups = m_grid.groupColumns();
        // Removed first, so that the column is not listed twice and the limit counts only the
        // others. With the groups 4, 7 and column 7, index 0 gives 7, 4, while index 5 is limited
        // to 1 and gives 4, 7.
        groups.removeAll(m_column);
        groups.insert(qMin(index, int(groups.size())), m_column);
        m_grid.setGroupColumns(groups);
    }

    TovkDBGrid &m_grid;
    const QString m_gridHeader;
    const QString m_bandHeader;
    const QString m_columnHeader;
    State m_state = State::None;
    int m_column = -1;
    // Empty until the key was read, which keeps a missing key apart from a value of 0.
    std::optional<bool> m_showGroupPanel;
};

} // namespace

void applyOldGridLayout(TovkDBGrid &Grid, const QStringList &Lines, const QString &Path)
{
    if (Lines.isEmpty()) {
        IntWarning(QStringLiteral("TovkDBGrid.LoadOldLayout : leere Liste wird nicht akzeptiert"), &Grid);
        return;
    }
    // Refused before the first line is read, so the grid stays entirely unchanged.
    if (Grid.IsBanded()) {
        ShowError(QStringLiteral("Die Konvertierung von Spalten wird für Tabellen mit Bands nicht unterstützt.") + CRLF
            + ComponentPathText(&Grid));
        return;
    }
    OldLayoutReader reader(Grid, Path);
    // Suspends repainting while columns move and change width. The loop below leaves with break
    // and not with return, so that finish() runs and updates are switched on again after an early
    // stop.
    Grid.view()->setUpdatesEnabled(false);
    for (const QString &line : Lines)
        if (!reader.readLine(line))
            break;
    reader.finish();
    Grid.view()->setUpdatesEnabled(true);
}
