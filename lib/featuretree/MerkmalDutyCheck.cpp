#include "lib/featuretree/MerkmalDutyCheck.h"

#include "lib/featuretree/ovkMerkmalModel.h"
#include "platform/core/LineBreak.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <algorithm>

namespace {

qint64 rowKey(const TovkMerkmalItem *Item)
{
    return Item->Key.toLongLong();
}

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

QString sortPrefix(int Place)
{
    return QString::number(Place).rightJustified(8, QLatin1Char('0'));
}

// The depth-first place of every row, shown or hidden by a filter.
QHash<const TovkMerkmalItem *, int> depthFirstPlaces(const TovkMerkmalItems &Items)
{
    QHash<const TovkMerkmalItem *, int> places;
    Items.forEachDepthFirst([&places](TovkMerkmalItem *row) { places.insert(row, int(places.size())); });
    return places;
}

} // namespace

bool CheckDutyFieldsExt(const TovkMerkmalEditors &Editors, const TovkMerkmalItems &Items, QString &MissingFields)
{
    // F: groups with a filled cell and the caption of its row; X: exempt row keys and handled group numbers.
    QList<QPair<int, QString>> filledGroups;
    QList<qint64> exempt;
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
                exempt.append(rowKey(editor->Item()));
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
        if (exempt.contains(rowKey(row)))
            continue;
        lines.append(sortPrefix(places.value(row)) + row->Caption());
        exempt.append(rowKey(row));
    }
    for (const TovkMerkmalEditor *editor : Editors.all()) {
        const int group = editor->DutyGroup;
        if (group == 0 || !editor->IsEmpty() || exempt.contains(group))
            continue;
        exempt.append(group);
        if (dutyGroupFilled(Editors, group))
            continue;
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
