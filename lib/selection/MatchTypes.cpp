/*
 * Translates between the enum values and their texts by position: the index of a text in its table
 * is the number of the enum value.
 */
#include "lib/selection/MatchTypes.h"

#include <array>

namespace {

// Both tables keep the order of their enums: "Level2" at index 3 becomes tlom_ExpandLevel2. A new
// enum value needs its text at the same place.
const std::array<const char *, 3> SORT_TEXTS = { "None", "SearchField", "SortField" };
const std::array<const char *, 7> OPEN_MODE_TEXTS
    = { "", "FirstEntry", "Level1", "Level2", "Level3", "FullExpanded", "Collapsed" };

template <std::size_t N> int indexOfText(const std::array<const char *, N> &texts, const QString &text)
{
    const QString wanted = text.trimmed();
    for (std::size_t i = 0; i < N; ++i)
        if (wanted.compare(QLatin1String(texts[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace

TMatchSortModus StrToMatchSortModus(const QString &Text, TMatchSortModus Default)
{
    const int index = indexOfText(SORT_TEXTS, Text);
    return index < 0 ? Default : TMatchSortModus(index);
}

QString MatchSortModusToStr(TMatchSortModus Value)
{
    // A value without a text makes at throw std::out_of_range.
    return QLatin1String(SORT_TEXTS.at(std::size_t(Value)));
}

TTreeListOpenMode StrToTreeListOpenMode(const QString &Text)
{
    const int index = indexOfText(OPEN_MODE_TEXTS, Text);
    return index < 0 ? tlom_None : TTreeListOpenMode(index);
}

QString TreeListOpenModeToStr(TTreeListOpenMode Value)
{
    return QLatin1String(OPEN_MODE_TEXTS.at(std::size_t(Value)));
}
