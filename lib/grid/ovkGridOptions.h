#pragma once

// The option sets, tool-bar options and modes that the data grid and the data tree list share. Each control
// interprets the options itself; here only the members and their order are fixed. A set composed from a number
// takes bit n for member n, so the enumerators are the bit masks of the members in this order.

#include <QFlags>
#include <QString>

#include <functional>

class QObject;

enum TOvkGridOption : unsigned {
    ovkSortable = 1u << 0,
    ovkSortActive = 1u << 1,
    ovkIncSearchable = 1u << 2,
    ovkSortOnIncSearch = 1u << 3,
    ovkSortGotoTop = 1u << 4,
    ovkFilterable = 1u << 5,
    ovkFilterActive = 1u << 6,
    ovkGroupable = 1u << 7,
    ovkGroupActive = 1u << 8,
    ovkMultiSelect = 1u << 9,
    ovkReadOnly = 1u << 10,
    ovkCanInsert = 1u << 11,
    ovkCanModify = 1u << 12,
    ovkCanDelete = 1u << 13,
    ovkCanMove = 1u << 14,
    ovkEditModeable = 1u << 15,
    ovkEditModeActive = 1u << 16,
    ovkDeleteAskUser = 1u << 17,
    ovkImmediateAutoEditable = 1u << 18,
    ovkImmediateAutoEditActive = 1u << 19,
    ovkFitColumnsInGridActive = 1u << 20,
    ovkAutoHeight = 1u << 21,
    ovkLoadAllRecords = 1u << 22
};
Q_DECLARE_FLAGS(TOvkGridOptions, TOvkGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOvkGridOptions)

// The sets that callers compose from a number.
// Edit mode adds ovkCanModify and ovkEditModeable.
inline constexpr TOvkGridOptions ovkEditGridOptions = TOvkGridOptions::fromInt(0x9000);
// Show mode adds ovkSortable, ovkIncSearchable, ovkFilterable, ovkGroupable and ovkReadOnly.
inline constexpr TOvkGridOptions ovkShowGridOptions = TOvkGridOptions::fromInt(0x4A5);
// A filter-row grid's seven members (0xDB800); spelled out, since 0xCB800 would drop ovkEditModeActive.
inline constexpr TOvkGridOptions ovkFilterRowGridOptions = ovkCanInsert | ovkCanModify | ovkCanDelete | ovkEditModeable
    | ovkEditModeActive | ovkImmediateAutoEditable | ovkImmediateAutoEditActive;

enum TovkToolbarOption : unsigned {
    ovkToolbarEnabled = 1u << 0,
    ovkToolbarNew = 1u << 1,
    ovkToolbarEdit = 1u << 2,
    ovkToolbarDelete = 1u << 3,
    ovkToolbarLfdNrUp = 1u << 4,
    ovkToolbarLfdNrDown = 1u << 5,
    ovkToolbarLfdNrReorg = 1u << 6,
    ovkToolbarUser1 = 1u << 7,
    ovkToolbarUser2 = 1u << 8,
    ovkToolbarUser3 = 1u << 9
};
Q_DECLARE_FLAGS(TovkToolbarOptions, TovkToolbarOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TovkToolbarOptions)

// A fixed underlying type, so that any number is a value GridModusToStr can be asked about.
enum TovkGridModus : int { ovkUnspecified, ovkEditGrid, ovkShowGrid, ovkDxDefault };

// The member's name; "unknown" for any other value.
QString GridModusToStr(TovkGridModus Value);

// Why a filter-row grid and its master align their columns; only a moved column copies the field bindings too.
enum TovkAdjustColumnReason { adjReas_ColWidthChanged, adjReas_ColPosChanged, adjReas_ConfigDlg };

// Every Before/After/On event of the grid and the tree list. _Done comes in false; a Before event that sets it
// suppresses the operation.
using TovkGridNotifyEvent = std::function<void(QObject *_Sender, bool &_Done)>;

// Calls the event when one is assigned.
inline void FireGridEvent(const TovkGridNotifyEvent &Event, QObject *Sender, bool &Done)
{
    if (Event)
        Event(Sender, Done);
}
