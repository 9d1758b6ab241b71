#pragma once

// The small types of a match control and the texts of its sort and tree modes as match definitions write them.

#include <QString>

class QObject;
class TField;
class TMatchControl;

#include <functional>

enum TMatchSortModus { mtSort_None, mtSort_SearchField, mtSort_SortField };
enum TTreeListOpenMode {
    tlom_None,
    tlom_ShowFirstEntry,
    tlom_ExpandLevel1,
    tlom_ExpandLevel2,
    tlom_ExpandLevel3,
    tlom_ExpandFull,
    tlom_Collapsed
};
enum TColWidthStyle { cws_Automatic, cws_FitColumnsToGrid, cws_CalcOptimal };

using TMatchFilterEvent = std::function<void(
    QObject *_Sender, TField *_Field, TMatchControl *_MatchControl, int _ResultCode, bool &_Continue)>;
using TMatchLoadedEvent = std::function<void(TMatchControl *_MatchControl)>;

// "None", "SearchField", "SortField"; texts trimmed and without regard to case. An unknown text gives Default.
TMatchSortModus StrToMatchSortModus(const QString &Text, TMatchSortModus Default = mtSort_SearchField);
QString MatchSortModusToStr(TMatchSortModus Value);
// "FirstEntry", "Level1", "Level2", "Level3", "FullExpanded", "Collapsed"; any other text is tlom_None, whose
// text is empty.
TTreeListOpenMode StrToTreeListOpenMode(const QString &Text);
QString TreeListOpenModeToStr(TTreeListOpenMode Value);
