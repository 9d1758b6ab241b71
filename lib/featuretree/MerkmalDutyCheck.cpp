/*
 * Finds the empty duty cells and unfilled duty groups of a feature tree. The full check makes
 * three passes over the same cells: conditional groups, then single duty cells, then duty groups.
 * The passes share one exemption list, so their order matters: what an earlier pass enters can
 * keep a later one quiet. Report lines carry their row's place in front until they are sorted. The
 * short check builds no text and stops at the first gap.
 */
#include "lib/featuretree/MerkmalDutyCheck.h"

#include "lib/featuretree/ovkMerkmalModel.h"
#include "platform/core/LineBreak.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

// X of the duty check: row keys and group numbers, compared with each other, and the rows without a whole-number
// key, which stand for themselves alone (as 0 they would all be one row).
class ExemptList {
public:
    bool contains(qint64 Number) const { return m_numbers.contains(Number); }
    bool containsRow(const TovkMerkmalItem *Row) const
    {
        qint64 key = 0;
        return wholeKey(Row, key) ? m_numbers.contains(key) : m_rows.contains(Row);
    }
    void append(qint64 Number) { m_numbers.append(Number); }
    void appendRow(const TovkMerkmalItem *Row)
    {
        qint64 key = 0;
        if (wholeKey(Row, key))
            m_numbers.append(key);
        else
            m_rows.insert(Row);
    }
    void removeAll(qint64 Number) { m_numbers.removeAll(Number); }

private:
    // Key is overwritten even when the result is false, so it counts only after a true result. An
    // unset key is refused even if it converts, so it cannot pass as number 0.
    static bool wholeKey(const TovkMerkmalItem *Row, qint64 &Key)
    {
        bool number = false;
        Key = Row->Key.toLongLong(&number);
        return number && !isNullOrUnassigned(Row->Key);
    }

    QList<qint64> m_numbers;
    QSet<const TovkMerkmalItem *> m_rows;
};

// Looks only at the cell's own row; group 0 means no radio group. If one of two cells in radio
// group 3 is filled, the empty one is not missing.
bool radioGroupFilledInRow(const TovkMerkmalEditor *Cell)
{
    if (Cell->RadioGroup == 0)
        return false;
    const TovkMerkmalItem *row = Cell->Item();
    for (int i = 0; i < row->EditorCount(); ++i) {
        const TovkMerkmalEditor *other = row->GetEditor(i);
        if (other->RadioGroup == Cell->RadioGroup && !other->IsEmpty())
            return true;
    }
    return false;
}

bool dutyGroupFilled(const TovkMerkmalEditors &Editors, int Group)
{
    for (const TovkMerkmalEditor *editor : Editors.all())
        if (editor->DutyGroup == Group && !editor->IsEmpty())
            return true;
    return false;
}

// 42 becomes "00000042", so sorting as text gives the numeric order. The width must match the
// mid(8) that cuts the prefix off again.
QString sortPrefix(int Place)
{
    return QString::number(Place).rightJustified(8, QLatin1Char('0'));
}

// The depth-first place of every row, shown or hidden by a filter.
QHash<const TovkMerkmalItem *, int> depthFirstPlaces(const TovkMerkmalItems &Items)
{
    QHash<const TovkMerkmalItem *, int> places;
    // The size is read before the row goes in, so the first row gets 0 and the next 1.
    Items.forEachDepthFirst([&places](TovkMerkmalItem *row) { places.insert(row, int(places.size())); });
    return places;
}

} // namespace

bool CheckDutyFieldsExt(const TovkMerkmalEditors &Editors, const TovkMerkmalItems &Items, QString &MissingFields)
{
    // F: groups with a filled cell and the caption of its row; X: exempt row keys and handled group numbers.
    QList<QPair<int, QString>> filledGroups;
    ExemptList exempt;
    // The caption stays untouched when the group has no filled cell; the last pass relies on this
    // to keep its default.
    const auto filledCaption = [&filledGroups](int group, QString *caption) {
        for (const auto &[number, text] : filledGroups)
            if (number == group) {
                if (caption)
                    *caption = text;
                return true;
            }
        return false;
    };
    for (const TovkMerkmalEditor *editor : Editors.all()) {
        const int group = editor->ConditionalDutyGroup;
        if (group == 0)
            continue;
        if (editor->IsEmpty()) {
            if (!filledCaption(group, nullptr) && !exempt.contains(group))
                exempt.appendRow(editor->Item());
        } else {
            if (!filledCaption(group, nullptr))
                filledGroups.append({ group, editor->Item()->Caption() });
            exempt.removeAll(group);
        }
    }

    QStringList lines;
    const QHash<const TovkMerkmalItem *, int> places = depthFirstPlaces(Items);
    for (const TovkMerkmalEditor *editor : Editors.all()) {
        if (!editor->IsDutyField() || !editor->IsEmpty() || radioGroupFilledInRow(editor))
            continue;
        const TovkMerkmalItem *row = editor->Item();
        if (exempt.containsRow(row))
            continue;
        lines.append(sortPrefix(places.value(row)) + row->Caption());
        // A row with two empty duty cells is thus listed once.
        exempt.appendRow(row);
    }
    for (const TovkMerkmalEditor *editor : Editors.all()) {
        const int group = editor->DutyGroup;
        if (group == 0 || !editor->IsEmpty() || exempt.contains(group))
            continue;
        // Entered before the search, so further empty cells of the group do not scan all cells
        // again, whatever the result.
        exempt.append(group);
        if (dutyGroupFilled(Editors, group))
            continue;
        // The group is reported under the parent of the first empty member's row, or under that
        // row itself at the top level.
        const TovkMerkmalItem *row = editor->Item()->ParentItem() ? editor->Item()->ParentItem() : editor->Item();
        QString caption = row->Caption();
        filledCaption(group, &caption);
        lines.append(sortPrefix(row->AbsoluteIndex()) + caption);
    }
    std::sort(lines.begin(), lines.end());
    MissingFields.clear();
    for (const QString &line : std::as_const(lines))
        MissingFields += line.mid(8) + CRLF;
    return lines.isEmpty();
}

bool CheckDutyFields(const TovkMerkmalEditors &Editors)
{
    for (const TovkMerkmalEditor *editor : Editors.all()) {
        if (editor->IsDutyField() && editor->IsEmpty() && !radioGroupFilledInRow(editor))
            return false;
        if (editor->DutyGroup != 0 && editor->IsEmpty() && !dutyGroupFilled(Editors, editor->DutyGroup))
            return false;
    }
    return true;
}
